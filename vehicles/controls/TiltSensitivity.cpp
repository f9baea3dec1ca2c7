#include "vehicles/controls/TiltSensitivity.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "foundation/Custom.h"
#include "race/GameManager.h"

namespace {
constexpr float kMinSens = 0.2f;

// The slider's float carries representation error (0.29f is 0.28999999): round within a
// hundredth of a percent so 0.29 shows 29, not 28.
std::string Percent(float value) {
    const double percent = static_cast<double>(Math::Max(kMinSens, value)) * 100.0;
    return Custom::ToString(static_cast<int>(std::floor(percent + 1e-4)));
}
}  // namespace

void TiltSensitivity::OnEnable() {
    mSlider = GetComponent<Slider>();
    precent = GetComponentInChildren<TextLabel>(true);
    Slider* slider = mSlider.get();
    if (!slider) return;
    if (GameManager::Instance) slider->setValue(GameManager::Instance->options.tiltSens);
    BoundCall::Add(slider->onChange, BoundCall(this, &TiltSensitivity::OnValueChange));
    // Setting the value before subscribing runs no handler: show the stored option now.
    if (TextLabel* label = precent.get()) label->setText(Percent(slider->value()));
}

void TiltSensitivity::OnDisable() {
    if (Slider* slider = mSlider.get())
        BoundCall::Remove(slider->onChange, BoundCall(this, &TiltSensitivity::OnValueChange));
}

void TiltSensitivity::OnValueChange() {
    Slider* slider = mSlider.get();
    if (!slider) return;
    const float s = Math::Max(kMinSens, slider->value());
    if (GameManager::Instance) GameManager::Instance->ChangeTiltSens(s);
    if (TextLabel* label = precent.get()) label->setText(Percent(s));
}
