#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class DriftPanelUI;
class HUDText;
class Intro;
class LicenseUIManager;
class MenuTree;

/// The race scene's UI references and the small operations that switch them: the in-game
/// panel, the control layouts, the start lights, the time-up and results windows, the
/// wrong-way sign and the fade cover. The level manager derives from it.
class LevelUIs : public Behaviour {
public:
    Ref<Intro> intro;
    Ref<GameObject> ingamePanel;
    Ref<GameObject> playingStateUIs;
    Ref<GameObject> replayStateUIs;
    std::vector<Ref<GameObject>> controls;  // one per Control value, under one parent
    Ref<LicenseUIManager> licenseUIManager;
    Ref<DriftPanelUI> driftUI;
    Ref<GameObject> counterWindow;  // the start lights (CounterUI)
    Ref<MenuTree> timeUpPanel;
    Ref<MenuTree> gameOverPanel;
    Ref<GameObject> wrongWay;
    Ref<HUDText> Huds;
    Ref<GameObject> easyLeft, mediumLeft, hardLeft, easyRight, mediumRight, hardRight, jump, caution;

    void IngamePanelActive(bool active);
    void ShowHideControls(bool show);
    void SetCtrlUIs();
    void SetPlayingStateUI(bool isPlaying);
    void ShowCounter(bool isDemoMode);
    void HideGameOver();
    void OnGamePaused(bool isPaused);
    void PrepareForUnpause();
    void InitUI();
    void OnCarRefresh(bool longDuration);
    bool timeUp() const;
    void TimeUp(bool isTimeUp);
    void ShowTryAgainPanel();
    void ChangeTryAgainPurchaseMode();
    void GameOver();
    void Exit();
    void WrongWay(bool isWrong);
    void WarnWrongUser();
};
