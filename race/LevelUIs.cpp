/*
 * Switches the race screen between its states by activating objects and by opening or closing
 * windows; a reference that is not set is skipped. InitUI prepares the start of a level and,
 * outside licence mode, goes on to ShowCounter, which clears the results window and brings up the
 * panel, the controls and the start lights. TimeUp and GameOver later trade the in-game panel for
 * a window. No separate flag records that time is up: timeUp() reads it back from the window.
 */
#include "race/LevelUIs.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "foundation/MenuTree.h"
#include "race/GameManager.h"
#include "race/Intro.h"
#include "race/TimeUpWindowUI.h"

namespace {
void SetActive(const Ref<GameObject>& go, bool active) {
    if (GameObject* g = go.get()) g->SetActive(active);
}
// A window on its way out (closing, still active for its fade) no longer counts as open.
bool IsOpen(const Ref<MenuTree>& window) { return window && window->isOpen(); }
}  // namespace

void LevelUIs::IngamePanelActive(bool active) { SetActive(ingamePanel, active); }

void LevelUIs::ShowHideControls(bool show) {
    // The first control is used only to reach the shared parent, so the layout picked by
    // SetCtrlUIs is not changed here.
    if (controls.empty() || !controls[0]) return;
    if (Transform* parent = controls[0]->transform()->parent()) parent->gameObject()->SetActive(show);
}

void LevelUIs::SetCtrlUIs() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    const int ctrl = static_cast<int>(gm->options.ctrl);
    // Layouts match the option by position: with three entries and a value of 1, entry 1 goes on
    // and entries 0 and 2 go off. A value past the end turns them all off.
    for (size_t i = 0; i < controls.size(); ++i) SetActive(controls[i], static_cast<int>(i) == ctrl);
}

void LevelUIs::SetPlayingStateUI(bool isPlaying) {
    SetActive(playingStateUIs, isPlaying);
    SetActive(replayStateUIs, !isPlaying);
}

void LevelUIs::ShowCounter(bool isDemoMode) {
    HideGameOver();
    // A demo gets the replay group instead of the playing group, but the panel, controls and start
    // lights appear in both cases.
    SetPlayingStateUI(!isDemoMode);
    IngamePanelActive(true);
    ShowHideControls(true);
    SetActive(counterWindow, true);
}

void LevelUIs::HideGameOver() {
    if (IsOpen(gameOverPanel)) gameOverPanel->Close(false);
}

void LevelUIs::OnGamePaused(bool isPaused) { IngamePanelActive(!isPaused); }

void LevelUIs::PrepareForUnpause() { IngamePanelActive(true); }

void LevelUIs::InitUI() {
    if (intro) intro->gameObject()->SetActive(true);
    SetCtrlUIs();
    ShowHideControls(false);
    GameManager* gm = GameManager::Instance;
    // Licence mode stops before ShowCounter, so the controls hidden above stay hidden until a
    // later call shows them.
    if (gm && gm->isLicenseMode()) {
        if (intro) intro->LongRefresh();
        return;
    }
    if (intro) intro->OnLevelSetted();
    ShowCounter(false);
}

void LevelUIs::OnCarRefresh(bool longDuration) {
    if (!intro) return;
    intro->gameObject()->SetActive(true);
    if (longDuration) intro->LongRefresh();
    else intro->Refresh();
}

bool LevelUIs::timeUp() const { return IsOpen(timeUpPanel); }

void LevelUIs::TimeUp(bool isTimeUp) {
    IngamePanelActive(!isTimeUp);
    if (!timeUpPanel) return;
    // Close is called only for a window still open, so repeating TimeUp(false) during the fade has
    // no effect on it.
    if (isTimeUp) timeUpPanel->Open(false);
    else if (timeUp()) timeUpPanel->Close(true);
}

void LevelUIs::ShowTryAgainPanel() {
    if (timeUpPanel) timeUpPanel->Close(true);
}

void LevelUIs::ChangeTryAgainPurchaseMode() {
    Log::Info("ChangeTryAgainPurchaseMode");
    if (!timeUpPanel) return;
    if (auto* ui = timeUpPanel->gameObject()->GetComponentInChildren<TimeUpWindowUI>(true)) ui->ChangeToPurchaseMode();
}

void LevelUIs::GameOver() {
    // timeUp() is true only when timeUpPanel is set, so the pointer needs no check of its own.
    if (timeUp()) timeUpPanel->Close(true);
    IngamePanelActive(false);
    if (gameOverPanel) gameOverPanel->Open(true);
}

void LevelUIs::Exit() {
    if (gameOverPanel) gameOverPanel->gameObject()->SetActive(false);
}

void LevelUIs::WrongWay(bool isWrong) { SetActive(wrongWay, isWrong); }

void LevelUIs::WarnWrongUser() {
    Log::Info("Bu kullanıcı ile giriş yapamazsın, daha önce başka bir kullanıcı ile senkronizasyonun gerçekleşti");
}
