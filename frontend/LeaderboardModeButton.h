#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/ScoreType.h"

class LeaderboardsUI;

/// A score-type button of the leaderboards screen: lists the tracks of its type under its title.
class LeaderboardModeButton : public Behaviour {
public:
    /// Shown as the list's title.
    std::string title;
    ScoreType scoreType = ScoreType::Drift;

    void OnClick();

    bool takesStepCallbacks() const override { return false; }

private:
    /// The screen above this button (found on first use).
    LeaderboardsUI* manager();
    Ref<LeaderboardsUI> m_manager;
};
