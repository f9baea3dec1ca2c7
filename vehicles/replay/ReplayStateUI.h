#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/TextLabel.h"
#include "foundation/ReplayState.h"

/// The replay HUD's title and its pause and play buttons: the title reads "DEMO" in a licence
/// scene and "REPLAY" elsewhere, "PAUSED" while paused; the pause button appears 5.5 s after the
/// HUD shows (the replay's start lights), the play button only while paused.
class ReplayStateUI : public Behaviour {
public:
    static constexpr float kPauseButtonDelay = 5.5f;  // s, after the HUD shows
    static constexpr const char* kShowPauseCall = "AC";

    Ref<GameObject> pauseReplayButton;
    Ref<GameObject> playReplayButton;
    Ref<TextLabel> label;  // the title; the component's own label when unset

    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnReplayStateChanged(ReplayState state);
    /// The pause button shown, the play button hidden.
    void AC();
    void Buttons(bool pause, bool play);
    void Title(const char* text);
    static const char* PlayingTitle();
};
