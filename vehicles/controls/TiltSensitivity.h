#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class TextLabel;
class Slider;

/// The tilt-sensitivity slider: sits on the slider's object and shows the percentage in the
/// label among its children.
class TiltSensitivity : public Behaviour {
public:
    Ref<Slider> mSlider;
    Ref<TextLabel> precent;

    /// The slider's change handler: stores max(0.2, value) and shows it as a whole percentage
    /// rounded down.
    void OnValueChange();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
