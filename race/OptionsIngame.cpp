#include "race/OptionsIngame.h"

#include "engine/ui/Button.h"
#include "engine/ui/HitBox.h"

namespace {
// A tab button may not be awake yet while the panel wakes: its touch box is set directly then,
// and the button takes its look from it when it wakes.
void SetInteractable(Button* b, bool on) {
    if (!b) return;
    if (b->isActiveAndEnabled()) b->setIsEnabled(on);
    else if (HitBox* box = b->GetComponent<HitBox>()) box->setEnabled(on);
    else b->setEnabled(on);
}
}  // namespace

void OptionsIngame::OnEnable() {
    onButton1Click = BoundCall(this, &OptionsIngame::OnButton1);
    onButton2Click = BoundCall(this, &OptionsIngame::OnButton2);
    if (Button* b = button1.get()) BoundCall::Add(b->onClick, onButton1Click);
    if (Button* b = button2.get()) BoundCall::Add(b->onClick, onButton2Click);
    OnButton1();
}

void OptionsIngame::OnDisable() {
    if (Button* b = button1.get()) BoundCall::Remove(b->onClick, onButton1Click);
    if (Button* b = button2.get()) BoundCall::Remove(b->onClick, onButton2Click);
}

void OptionsIngame::OnButton1() { Show(button1.get(), button2.get(), panel1.get(), panel2.get()); }

void OptionsIngame::OnButton2() { Show(button2.get(), button1.get(), panel2.get(), panel1.get()); }

void OptionsIngame::Show(Button* current, Button* other, GameObject* shown, GameObject* hidden) {
    SetInteractable(current, false);
    SetInteractable(other, true);
    if (hidden) hidden->SetActive(false);
    if (shown) shown->SetActive(true);
}
