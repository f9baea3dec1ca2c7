/*
 * Keeps a local on/off flag in step with the stored assist option: it is read once at start, then
 * handed to the game manager after every click or drag.
 */
#include "vehicles/AssistSwitch.h"

#include "race/GameManager.h"

void AssistSwitch::Start() {
    if (GameManager::Instance) active = GameManager::Instance->options.assist;
}

void AssistSwitch::OnClick() {
    active = !active;
    if (GameManager::Instance) GameManager::Instance->ChangeAssistState(active);
}

void AssistSwitch::OnDragEnd(bool horizontalDrag) {
    if (horizontalDrag) OnClick();
    if (GameManager::Instance) GameManager::Instance->ChangeAssistState(active);
}
