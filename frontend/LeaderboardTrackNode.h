#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class LeaderboardsUI;
class TextLabel;

/// A row of the leaderboards screen's track list: the track's name and the player's best of the
/// selected score type there. Clicked, it opens that leaderboard at the platform's services.
class LeaderboardTrackNode : public Behaviour {
public:
    Ref<TextLabel> title;
    Ref<TextLabel> score;
    std::string leaderboardId;

    /// Fills the row: the drift best as a drift score, the best time as a race time; for the
    /// other types the score label keeps the template's text.
    void Set(const std::string& trackName, const std::string& sceneName, const std::string& m_leaderboardId);
    /// Without an id, back to the score types; then the game manager opens the leaderboard
    /// (an empty id opens nothing).
    void OnClick();

    bool takesStepCallbacks() const override { return false; }

private:
    LeaderboardsUI* manager();
    Ref<LeaderboardsUI> m_manager;
};
