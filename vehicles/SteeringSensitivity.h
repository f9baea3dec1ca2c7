#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class UILabel;
class UISlider;

/// The steering-sensitivity slider: sits on the slider's object and shows the percentage in the
/// label among its children.
class SteeringSensitivity : public Behaviour {
public:
    Ref<UISlider> mSlider;
    Ref<UILabel> precent;

    /// The slider's change handler: stores max(0.1, value) and shows it as a whole percentage
    /// rounded up.
    void OnValueChange();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
