/*
 * Each time the overlay is enabled it starts from the pause panel, whichever panel was on before;
 * panels that are not set are skipped.
 */
#include "race/OnPauseUI.h"

namespace {
void SetActive(const Ref<GameObject>& go, bool active) {
    if (GameObject* g = go.get()) g->SetActive(active);
}
}  // namespace

void OnPauseUI::OnEnable() {
    HideAll();
    SetActive(pausePanel, true);
}

void OnPauseUI::TapToPlayClicked() {
    SetActive(tapToPlayPanel, false);
    gameObject()->SetActive(false);
    HideAll();
}

void OnPauseUI::HideAll() {
    SetActive(pausePanel, false);
    SetActive(tapToPlayPanel, false);
    SetActive(optionsPanel, false);
}
