#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "foundation/MenuNode.h"
#include "foundation/MenuWindow.h"
#include "frontend/MenuUIManager.h"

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
    /// Title key of the garage window: the banner stays hidden there.
    static constexpr const char* kGarageKey = "GARAGE";
    /// Frames a second the menu aims for.
    static constexpr int kFrameRate = 30;
    /// Free-coins routine: the wait before the loading overlay goes, the message's delay and the
    /// wait before the next video is asked for.
    static constexpr float kRewardOverlayWait = 1.2f;
    static constexpr float kRewardMessageDelay = 1.0f;
    static constexpr float kRewardNextVideoWait = 1.0f;

    static inline MenuManager* Instance = nullptr;
    /// The back stack; the last entry is the top.
    std::vector<MenuWindow> menuHistory;
    /// The tile of the button that opened the current window; none when code opened it.
    Ref<MenuNode> lastClickedNode;
    static inline Season* selectedSeason = nullptr;
    int neededVehicleLevel = 0;
    /// Money one free-coins video grants.
    static inline int money = 1000;
    const ModeCore* modeCore = nullptr;
    /// Title key of the window opened last (the quit report's screen).
    std::string sonEkran = "MAIN MENU";
    const Prefab* garagePrefab = nullptr;
    Ref<GameObject> garageSceneObj;
    /// The quit has been reported in this focus period.
    bool reported = false;
    /// The action the driving-assist window runs when the player applies it.
    std::function<void()> assistApplyAction;

    /// The record of a window's tree; a tree whose record names no tree resolves to itself.
    static MenuWindow WindowOf(const MenuTree* tree);

    /// Navigates forward: the shown window closes (staying on the stack) and `_window` opens.
    void OnMenuButtonClicked(MenuWindow _window, MenuNode* _node);
    /// Opens a window and pushes it unless it is the top already.
    void OpenMenuWindow(MenuWindow& _window, bool fromHistory);
    /// Closes the top window; with `removeFromHistory` pops it and reopens the one below.
    void GoBack(bool removeFromHistory);
    /// Clears the selected season and navigates to the main window; refused (logged) while it runs.
    void ShowMainScreen();
    /// Reopens the career lists after a career race.
    void OpenEventsWindow();
    /// Navigates to the garage window and makes the garage object from its template once.
    void LoadGarage();
    void CloseGarage();
    /// Sets every present entry active or inactive; an absent list does nothing.
    static void ShowHideMenuObjs(const std::optional<std::vector<Ref<GameObject>>>& objs, bool show);
    /// Opens the driving-assist window with the action to run on apply.
    void ShowAssistInfo(std::function<void()> m_action);
    /// Result of a free-coins video: pays a completed one at once, then runs the message routine.
    void OnRewardedComplete(const std::string& network, RewardedResponse response);
    /// The quit report (once per focus period).
    void Cikiyor();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    void OnApplicationFocus(bool focused) override;

private:
    Routine FreeCoinsReward(RewardedResponse response);
    static void ShowBannerSafely();
    static void HideBannerSafely();
    bool showingMain_ = false;
};
