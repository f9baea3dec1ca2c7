/*
 * Two child objects, the score-type buttons and the track list, take turns being active.
 * Activating the track list is what makes it build its rows, so ShowTracks needs no direct call to
 * it.
 */
#include "frontend/LeaderboardsUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "race/GameManager.h"

void LeaderboardsUI::OnEnable() {
    if (GameManager* gm = GameManager::Instance; gm && !gm->isGsInited) gm->isGsInited = true;
    // Showing the screen again starts at the score types, even if a track list was open before.
    ShowModes();
}

void LeaderboardsUI::ShowModes() {
    if (modes) modes->SetActive(true);
    if (tracks) tracks->SetActive(false);
    if (title) title->setText(defaultTitle);
}

void LeaderboardsUI::ShowTracks(ScoreType scoreType, const std::string& tableTitle) {
    // The type first: the list reads it when it is enabled.
    selectedScoreType = scoreType;
    if (modes) modes->SetActive(false);
    if (tracks) tracks->SetActive(true);
    if (title) title->setText(tableTitle);
}
