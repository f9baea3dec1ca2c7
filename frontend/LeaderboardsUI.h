#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/ScoreType.h"

class GameObject;
class TextLabel;

/// The leaderboards screen: first the score-type buttons, then, for the chosen type, the tracks
/// that have a leaderboard of it with the player's best.
class LeaderboardsUI : public Behaviour {
public:
    static constexpr const char* defaultTitle = "LEADERBOARDS";

    /// The object holding the score-type buttons.
    Ref<GameObject> modes;
    /// The object holding the track list.
    Ref<GameObject> tracks;
    Ref<TextLabel> title;
    ScoreType selectedScoreType = ScoreType::Drift;

    /// Score-type buttons shown, track list hidden, the default title.
    void ShowModes();
    /// Remembers the type, hides the buttons and shows the track list under `tableTitle`.
    void ShowTracks(ScoreType scoreType, const std::string& tableTitle);

    bool takesStepCallbacks() const override { return false; }

protected:
    /// Marks the game services as set up and shows the score types.
    void OnEnable() override;
};
