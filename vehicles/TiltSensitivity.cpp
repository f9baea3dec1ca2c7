#include "vehicles/TiltSensitivity.h"

#include <cmath>

#include "foundation/Custom.h"
#include "race/GameManager.h"

void TiltSensitivity::OnEnable() {
    if (GameManager::Instance) sliderValue = GameManager::Instance->options.tiltSens;
}

void TiltSensitivity::OnValueChange(float value) {
    sliderValue = value;
    const float t = Mathf::Max(0.2f, value);
    if (GameManager::Instance) GameManager::Instance->ChangeTiltSens(t);
    precent = Custom::ToString(static_cast<int>(std::floor(t * 100.0f)));
}
