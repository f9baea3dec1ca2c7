/*
 * Marks one control scheme as chosen by disabling its button, so the current choice cannot be
 * clicked again. At start each button compares its scheme with the stored option; a click passes
 * the new scheme to the game manager and to the running level, each only if it exists.
 */
#include "vehicles/controls/SelectCtrlButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"

void SelectCtrlButton::Start() {
    button = GetComponent<Button>();
    if (Button* b = button.get()) BoundCall::Add(b->onClick, BoundCall(this, &SelectCtrlButton::OnClick));
    const bool chosen = GameManager::Instance && GameManager::Instance->options.ctrl == control;
    Enable(!chosen);
}

void SelectCtrlButton::Enable(bool enable) {
    if (Button* b = button.get()) b->setIsEnabled(enable);
    // Only a button being selected goes on to change the label and sliders.
    if (enable) return;
    const bool tilt = control == Control::TiltAuto || control == Control::TiltManual;
    if (TextLabel* label = sensLabel.get()) label->setText(tilt ? TILT : STEERING);
    if (GameObject* go = gyroSens.get()) go->SetActive(tilt);
    if (GameObject* go = steeringSens.get()) go->SetActive(!tilt);
}

void SelectCtrlButton::OnClick() {
    if (m_buttons.empty())
        if (Transform* parent = transform()->parent())
            for (SelectCtrlButton* b : parent->gameObject()->GetComponentsInChildren<SelectCtrlButton>(true))
                m_buttons.emplace_back(b);
    // This enables the clicked button too, so Enable(false) has to come after it.
    for (auto& b : m_buttons)
        if (b) b->Enable(true);
    Enable(false);
    if (GameManager::Instance) GameManager::Instance->ChangeControl(control);
    if (LevelManager::Instance) LevelManager::Instance->ChangeInputControl(control);
}
