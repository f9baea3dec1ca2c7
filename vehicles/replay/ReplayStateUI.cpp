/*
 * Keeps the replay title and the two buttons in step with the broadcast replay state. Enabling
 * hides both buttons and schedules AC to show the pause button; from then on the broadcasts for
 * playing and paused switch them, and other states leave the display as it is.
 */
#include "vehicles/replay/ReplayStateUI.h"

#include "foundation/Delegates.h"
#include "race/GameManager.h"

const char* ReplayStateUI::PlayingTitle() {
    const GameManager* gm = GameManager::Instance;
    return gm && gm->isLicenseMode() ? "DEMO" : "REPLAY";
}

void ReplayStateUI::Title(const char* text) {
    if (!label) label = GetComponent<TextLabel>();
    if (TextLabel* l = label.get()) l->setText(text);
}

void ReplayStateUI::Buttons(bool pause, bool play) {
    // A button already gone with its scene is simply skipped.
    if (GameObject* b = pauseReplayButton.get()) b->SetActive(pause);
    if (GameObject* b = playReplayButton.get()) b->SetActive(play);
}

void ReplayStateUI::AC() { Buttons(true, false); }

void ReplayStateUI::OnEnable() {
    Title(PlayingTitle());
    Buttons(false, false);
    Invoke(kShowPauseCall, kPauseButtonDelay, &ReplayStateUI::AC);
    Delegates::OnReplayStateChanged.Subscribe(this, &ReplayStateUI::OnReplayStateChanged);
}

void ReplayStateUI::OnDisable() {
    Buttons(true, false);
    Delegates::OnReplayStateChanged.Unsubscribe(this, &ReplayStateUI::OnReplayStateChanged);
}

void ReplayStateUI::OnReplayStateChanged(ReplayState state) {
    if (state == ReplayState::Playbacking) {
        Title(PlayingTitle());
        Buttons(true, false);
    } else if (state == ReplayState::Paused) {
        // A pause may come before the delayed call has run; left pending, it would bring back the
        // pause button and hide the play button.
        CancelInvoke(kShowPauseCall);
        Title("PAUSED");
        Buttons(false, true);
    }
}
