/*
 * A click passes this button's score type and title to the LeaderboardsUI among its parents, which
 * then swaps the buttons for the track list.
 */
#include "frontend/LeaderboardModeButton.h"

#include "engine/core/GameObject.h"
#include "frontend/LeaderboardsUI.h"

LeaderboardsUI* LeaderboardModeButton::manager() {
    if (!m_manager) m_manager = GetComponentInParent<LeaderboardsUI>();
    return m_manager;
}

void LeaderboardModeButton::OnClick() {
    if (LeaderboardsUI* m = manager()) m->ShowTracks(scoreType, title);
}
