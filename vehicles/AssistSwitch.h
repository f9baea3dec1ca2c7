#pragma once
#include "engine/core/Behaviour.h"

// Until the UI kit has buttons, sliders and switches, the widget state this would show is kept
// in plain fields; the UI issue binds them to real widgets.
/// The driving-assist on/off switch.
class AssistSwitch : public Behaviour {
public:
    bool active = true;
    /// Flips the switch and stores the option.
    void OnClick();
    /// A drag that ends as a click (mostly horizontal) flips it; the option is stored again.
    void OnDragEnd(bool horizontalDrag);

protected:
    void Start() override;
};
