#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "foundation/UserOptions.h"

class Button;
class TextLabel;

/// One control-scheme choice of an options group, on the object of its button. The chosen
/// scheme's button is disabled (the button's disabled colour/sprite shows it as selected) and
/// the group shows the slider that scheme uses.
class SelectCtrlButton : public Behaviour {
public:
    static inline const std::string STEERING = "STEERING SENS.";
    static inline const std::string TILT = "TILT SENSITIVITY";
    Control control = Control::Manual;
    /// The label above the sensitivity slider.
    Ref<TextLabel> sensLabel;
    /// The tilt and the steering slider objects.
    Ref<GameObject> gyroSens;
    Ref<GameObject> steeringSens;
    /// Its own button, found when it starts; its onClick runs OnClick.
    Ref<Button> button;
    /// The group: every SelectCtrlButton under the parent, found on first click.
    std::vector<Ref<SelectCtrlButton>> m_buttons;
    /// Kept for the scene; nothing reads it.
    Color normalColor = Color::white();

    /// Enables or (selecting) disables the button and shows the matching slider.
    void Enable(bool enable);
    /// Selects this scheme: the group re-enabled, this one selected, the option stored and the
    /// running car switched.
    void OnClick();

protected:
    void Start() override;
};
