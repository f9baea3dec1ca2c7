#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class TextLabel;
class Slider;

/// The steering-sensitivity slider: sits on the slider's object and shows the percentage in the
/// label among its children.
class SteeringSensitivity : public Behaviour {
public:
    Ref<Slider> mSlider;
    Ref<TextLabel> precent;

    /// The slider's change handler: stores max(0.1, value) and shows it as a whole percentage
    /// rounded up.
    void OnValueChange();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
