#pragma once
#include <string>

#include "engine/core/Behaviour.h"

// Until the UI kit has buttons, sliders and switches, the widget state this would show is kept
// in plain fields; the UI issue binds them to real widgets.
/// The steering-sensitivity slider.
class SteeringSensitivity : public Behaviour {
public:
    float sliderValue = 0;
    std::string precent;
    /// Stores max(0.1, value) and shows it as a whole percentage rounded up.
    void OnValueChange(float value);

protected:
    void OnEnable() override;
};
