/*
 * LeaderboardTrackList calls Set once on each row it makes, and the row keeps the leaderboard id
 * for a later click. Which best result is shown depends on the type selected in the LeaderboardsUI
 * above, read at the moment of Set, so a later change of type needs new rows.
 */
#include "frontend/LeaderboardTrackNode.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "foundation/Custom.h"
#include "frontend/LeaderboardsUI.h"
#include "race/GameManager.h"

LeaderboardsUI* LeaderboardTrackNode::manager() {
    if (!m_manager) m_manager = GetComponentInParent<LeaderboardsUI>();
    return m_manager;
}

void LeaderboardTrackNode::Set(const std::string& trackName, const std::string& sceneName,
                               const std::string& m_leaderboardId) {
    // The id and title are stored before the early return, so a row without a score label or
    // manager still has its name and can be clicked.
    leaderboardId = m_leaderboardId;
    if (title) title->setText(trackName);
    const GameManager* gm = GameManager::Instance;
    const LeaderboardsUI* m = manager();
    if (!score || !gm || !m) return;
    switch (m->selectedScoreType) {
        case ScoreType::Drift:
            score->setText(Custom::ToDriftScore(gm->statics.GetBestDrift(std::nullopt, sceneName)));
            break;
        case ScoreType::TimeTrial:
            score->setText(Custom::Time2String(gm->statics.GetBestTime(std::nullopt, sceneName)));
            break;
        default: break;
    }
}

void LeaderboardTrackNode::OnClick() {
    if (leaderboardId.empty())
        if (LeaderboardsUI* m = manager()) m->ShowModes();
    if (GameManager* gm = GameManager::Instance) gm->ShowLeaderboard(leaderboardId);
}
