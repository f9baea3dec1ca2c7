#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

/// The pause panel's options button: lets the game run for a few frames so the options panel
/// can animate in, then freezes the clock again.
class OptionsButton : public Behaviour {
public:
    /// Frames at time scale 1 before the clock freezes again.
    static constexpr int kRunFrames = 4;

    Ref<GameObject> pausePanel;
    Ref<GameObject> optionsPanel;

    /// Time scale 1, pause panel off, options panel on, then WaitForOneFrame on the
    /// scene-independent scheduler.
    void OnClick();
    /// Waits kRunFrames frames, then sets time scale 0 when it is still 1 and the race is still
    /// in the pause the options were opened in (same pause generation of the level manager).
    Routine WaitForOneFrame(int pauseGeneration);
    bool takesStepCallbacks() const override { return false; }

private:
    Coroutine freeze_;
};
