#pragma once
#include <functional>
#include <string>
#include <vector>

#include "foundation/MenuWindow.h"
#include "frontend/MenuUIManager.h"

class MenuNode;
class ModeCore;
class Prefab;
class Season;
enum class RewardedResponse;

/// The menu scene's single instance: opens one window at a time, keeps the back stack, and
/// carries the menu's shared state (the selected career season, the vehicle level a career
/// event needs, the last screen for the quit report), the garage object and the free-coins
/// reward.
class MenuManager : public MenuUIManager {
public:
    static inline MenuManager* Instance = nullptr;
    std::vector<MenuWindow> menuHistory;
    MenuNode* lastClickedNode = nullptr;
    static inline Season* selectedSeason = nullptr;
    int neededVehicleLevel = 0;
    static inline int money = 1000;
    const ModeCore* modeCore = nullptr;
    std::string sonEkran = "MAIN MENU";
    const Prefab* garagePrefab = nullptr;
    Ref<GameObject> garageSceneObj;
    bool reported = false;

    void OnMenuButtonClicked(MenuWindow _window, MenuNode* _node);
    void OpenMenuWindow(MenuWindow& _window, bool fromHistory);
    void GoBack(bool removeFromHistory);
    void ShowMainScreen();
    void OpenEventsWindow();
    void LoadGarage();
    void CloseGarage();
    static void ShowHideMenuObjs(const std::optional<std::vector<Ref<GameObject>>>& objs, bool show);
    void ShowAssistInfo(std::function<void()> m_action);
    void OnRewardedComplete(const std::string& network, RewardedResponse response);
    void Cikiyor();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    void OnApplicationFocus(bool focused) override;
};
