#include "vehicles/TiltSensitivity.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "foundation/Custom.h"
#include "race/GameManager.h"

namespace {
constexpr float kMinSens = 0.2f;

// The slider's float carries representation error (0.29f is 0.28999999): round within a
// hundredth of a percent so 0.29 shows 29, not 28.
std::string Percent(float value) {
    const double percent = static_cast<double>(Mathf::Max(kMinSens, value)) * 100.0;
    return Custom::ToString(static_cast<int>(std::floor(percent + 1e-4)));
}
}  // namespace

void TiltSensitivity::OnEnable() {
    mSlider = GetComponent<UISlider>();
    precent = GetComponentInChildren<UILabel>(true);
    UISlider* slider = mSlider.get();
    if (!slider) return;
    if (GameManager::Instance) slider->setValue(GameManager::Instance->options.tiltSens);
    EventDelegate::Add(slider->onChange, EventDelegate(this, &TiltSensitivity::OnValueChange));
    // Setting the value before subscribing runs no handler: show the stored option now.
    if (UILabel* label = precent.get()) label->setText(Percent(slider->value()));
}

void TiltSensitivity::OnDisable() {
    if (UISlider* slider = mSlider.get())
        EventDelegate::Remove(slider->onChange, EventDelegate(this, &TiltSensitivity::OnValueChange));
}

void TiltSensitivity::OnValueChange() {
    UISlider* slider = mSlider.get();
    if (!slider) return;
    const float s = Mathf::Max(kMinSens, slider->value());
    if (GameManager::Instance) GameManager::Instance->ChangeTiltSens(s);
    if (UILabel* label = precent.get()) label->setText(Percent(s));
}
