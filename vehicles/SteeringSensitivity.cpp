/*
 * Loads the stored steering option into the slider when enabled; a change passes at least 0.1 to
 * the game manager and becomes a rounded-up whole percentage.
 */
#include "vehicles/SteeringSensitivity.h"

#include <cmath>

#include "foundation/Custom.h"
#include "race/GameManager.h"

void SteeringSensitivity::OnEnable() {
    if (GameManager::Instance) sliderValue = GameManager::Instance->options.steeringSens;
}

void SteeringSensitivity::OnValueChange(float value) {
    sliderValue = value;
    const float s = Mathf::Max(0.1f, value);
    if (GameManager::Instance) GameManager::Instance->ChangeSteeringSens(s);
    precent = Custom::ToString(static_cast<int>(std::ceil(s * 100.0f)));
}
