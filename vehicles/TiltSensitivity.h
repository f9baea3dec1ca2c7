#pragma once
#include <string>

#include "engine/core/Behaviour.h"

// Until the UI kit has buttons, sliders and switches, the widget state this would show is kept
// in plain fields; the UI issue binds them to real widgets.
/// The tilt-sensitivity slider.
class TiltSensitivity : public Behaviour {
public:
    float sliderValue = 0;
    std::string precent;
    /// Stores max(0.2, value) and shows it as a whole percentage rounded down.
    void OnValueChange(float value);

protected:
    void OnEnable() override;
};
