#include "vehicles/controls/SteeringSensitivity.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "foundation/Custom.h"
#include "race/GameManager.h"

namespace {
constexpr float kMinSens = 0.1f;

// The slider's float carries representation error (0.3f is 0.30000001): round within a
// hundredth of a percent so 0.3 shows 30, not 31.
std::string Percent(float value) {
    const double percent = static_cast<double>(Math::Max(kMinSens, value)) * 100.0;
    return Custom::ToString(static_cast<int>(std::ceil(percent - 1e-4)));
}
}  // namespace

void SteeringSensitivity::OnEnable() {
    mSlider = GetComponent<Slider>();
    precent = GetComponentInChildren<TextLabel>(true);
    Slider* slider = mSlider.get();
    if (!slider) return;
    if (GameManager::Instance) slider->setValue(GameManager::Instance->options.steeringSens);
    BoundCall::Add(slider->onChange, BoundCall(this, &SteeringSensitivity::OnValueChange));
    // Setting the value before subscribing runs no handler: show the stored option now.
    if (TextLabel* label = precent.get()) label->setText(Percent(slider->value()));
}

void SteeringSensitivity::OnDisable() {
    if (Slider* slider = mSlider.get())
        BoundCall::Remove(slider->onChange, BoundCall(this, &SteeringSensitivity::OnValueChange));
}

void SteeringSensitivity::OnValueChange() {
    Slider* slider = mSlider.get();
    if (!slider) return;
    const float s = Math::Max(kMinSens, slider->value());
    if (GameManager::Instance) GameManager::Instance->ChangeSteeringSens(s);
    if (TextLabel* label = precent.get()) label->setText(Percent(s));
}
