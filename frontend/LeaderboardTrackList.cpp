/*
 * Enabling the list rebuilds it from nothing: the old rows are destroyed, then the game manager's
 * tracks are walked and a row is made for each leaderboard of the chosen type. The type comes from
 * the LeaderboardsUI above, which must set it before it activates this object.
 */
#include "frontend/LeaderboardTrackList.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/GridLayout.h"
#include "foundation/Custom.h"
#include "foundation/Track.h"
#include "frontend/LeaderboardTrackNode.h"
#include "frontend/LeaderboardsUI.h"
#include "race/GameManager.h"

void LeaderboardTrackList::OnEnable() { Build(); }

void LeaderboardTrackList::Build() {
    if (!m_grid) m_grid = GetComponentInChildren<GridLayout>(true);
    if (!m_manager) m_manager = GetComponentInParent<LeaderboardsUI>();
    GridLayout* grid = m_grid;
    const GameManager* gm = GameManager::Instance;
    if (!grid) return;
    // Clearing comes before the remaining checks, so a missing manager, catalogue or prefab leaves
    // an empty list, not outdated rows.
    Custom::DestroyChildren(grid->transform());
    if (!gm || !gm->trackDB() || !m_manager || !leaderboardTrackPrefab) return;
    const ScoreType type = m_manager->selectedScoreType;
    for (const Track* track : gm->Tracks()) {
        if (!track) continue;
        // Counts the rows named on this track. The first gets no suffix because n++ yields 0; the
        // second yields 1, n becomes 2 and the name ends in "_2".
        int n = 0;
        for (const Leaderboard& board : track->leaderboards) {
            if (board.scoreType != type) continue;
            GameObject* row = Custom::CreateObject(leaderboardTrackPrefab, grid->transform());
            auto* node = row ? row->GetComponent<LeaderboardTrackNode>() : nullptr;
            if (!node) continue;
            // Stable names for taps; a second board of the same type on a track gets a number.
            row->setName("LeaderboardRow_" + track->sceneName + (n++ ? "_" + std::to_string(n) : ""));
            node->Set(track->trackName, track->sceneName, board.androidId);
        }
    }
    // Laid out once, after the last row is in place.
    grid->Reposition();
}
