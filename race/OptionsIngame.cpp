#include "race/OptionsIngame.h"

#include "engine/ui/Button.h"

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
    if (current) current->setIsEnabled(false);
    if (other) other->setIsEnabled(true);
    if (hidden) hidden->SetActive(false);
    if (shown) shown->SetActive(true);
}
