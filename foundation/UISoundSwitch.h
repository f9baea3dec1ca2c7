#pragma once
#include "foundation/UISwitchButton.h"

/// The switch of the UI-sound option: its click sound plays only while UI sounds are still on,
/// so switching them off is heard and switching them on is not.
class UISoundSwitch : public UISwitchButton {
public:
    /// Flips, shows and sounds the switch, then hands the state to the game manager.
    void OnClick() override;

protected:
    void Start() override;
};
