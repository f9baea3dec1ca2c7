/*
 * Swaps two panels; an empty reference does not stop the other.
 */
#include "race/IngameOptionsBackButton.h"

void IngameOptionsBackButton::OnClick() {
    if (GameObject* p = optionsPanel.get()) p->SetActive(false);
    if (GameObject* p = pausePanel.get()) p->SetActive(true);
}
