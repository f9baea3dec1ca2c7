/*
 * Swaps the pause panel for the tap-to-play panel on a click.
 */
#include "race/UnPauseButton.h"

void UnPauseButton::OnClick() {
    if (GameObject* p = pausePanel.get()) p->SetActive(false);
    if (GameObject* p = tapToPlayPanel.get()) p->SetActive(true);
}
