#pragma once
#include "foundation/UISwitchButton.h"

/// The switch of the music option: shows it when the scene starts and hands every click and drag
/// to the game manager, which stores and announces it.
class SoundtrackSwitch : public UISwitchButton {
public:
    void OnClick() override;
    /// A mostly horizontal drag flips the switch (and reports it) before the state is reported.
    void OnDragEnd() override;

protected:
    void Start() override;
};
