#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "profile/UserOptions.h"

// Until the UI kit has buttons, sliders and switches, the widget state this would show is kept
// in plain fields; the UI issue binds them to real widgets.
/// One control-scheme choice of an options group.
class SelectCtrlButton : public Behaviour {
public:
    static inline const std::string STEERING = "STEERING SENS.";
    static inline const std::string TILT = "TILT SENSITIVITY";
    Control control = Control::Manual;
    std::string sensLabel;           // text of the label above the sensitivity slider
    bool gyroSensActive = false;     // the tilt slider's object is shown
    bool steeringSensActive = false; // the steering slider's object is shown
    bool buttonEnabled = true;       // the button can be pressed (disabled = selected)
    std::vector<Ref<SelectCtrlButton>> m_buttons;  // the group (every SelectCtrlButton under the parent)

    /// Enables or (selecting) disables the button and shows the matching slider.
    void Enable(bool enable);
    /// Selects this scheme: the group re-enabled, this one selected, the option stored and the
    /// running car switched.
    void OnClick();

protected:
    void Start() override;
};
