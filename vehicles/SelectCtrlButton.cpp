/*
 * Makes a group of control-scheme buttons act as a radio group, where the disabled button is the
 * chosen one.
 */
#include "vehicles/SelectCtrlButton.h"

#include "engine/core/GameObject.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"

void SelectCtrlButton::Start() {
    const bool chosen = GameManager::Instance && GameManager::Instance->options.ctrl == control;
    Enable(!chosen);
}

void SelectCtrlButton::Enable(bool enable) {
    buttonEnabled = enable;
    // Only the chosen button updates its label and sensitivity flags; re-enabled ones keep their
    // old values.
    if (enable) return;
    const bool tilt = control == Control::TiltAuto || control == Control::TiltManual;
    sensLabel = tilt ? TILT : STEERING;
    gyroSensActive = tilt;
    steeringSensActive = !tilt;
}

void SelectCtrlButton::OnClick() {
    // The group is collected on the first click and reused afterwards. It includes this button, so
    // all are enabled first and this one is disabled last.
    if (m_buttons.empty())
        if (Transform* parent = transform()->parent())
            for (SelectCtrlButton* b : parent->gameObject()->GetComponentsInChildren<SelectCtrlButton>(true))
                m_buttons.emplace_back(b);
    for (auto& b : m_buttons)
        if (b) b->Enable(true);
    Enable(false);
    if (GameManager::Instance) GameManager::Instance->ChangeControl(control);
    if (LevelManager::Instance) LevelManager::Instance->ChangeInputControl(control);
}
