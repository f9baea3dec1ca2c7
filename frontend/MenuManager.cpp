/*
 * Moves the menu between windows and keeps the stack that going back relies on. A forward move
 * runs through OnMenuButtonClicked, which closes the top window without popping it and lets
 * OpenMenuWindow open and push the next; going back pops the top and reopens the entry beneath.
 * ShowMainScreen is the fallback when a window has nothing to open or the stack runs out, and it
 * takes the same forward path. Free-coins results and the quit report are handled apart from the
 * stack.
 */
#include "frontend/MenuManager.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/Timing.h"
#include "engine/platform/Device.h"
#include "foundation/Custom.h"
#include "foundation/Delegates.h"
#include "foundation/MenuTree.h"
#include "foundation/ModeDB.h"
#include "foundation/Operation.h"
#include "foundation/PriceType.h"
#include "foundation/Season.h"
#include "foundation/UIScrollToObject.h"
#include "frontend/TopMsgUI.h"
#include "race/GameManager.h"
#include "services/Analytics.h"
#include "services/GameAds.h"
#include "services/RewardedResponse.h"

namespace {
MenuTree* TreeOf(const MenuWindow& w) { return w.menuTree.get(); }

// The list scroller of a window: the first among its children.
void ScrollListTo(const Ref<MenuTree>& window, int index) {
    if (!window) return;
    if (auto* scroll = window->gameObject()->GetComponentInChildren<UIScrollToObject>(true)) scroll->index = index;
}

// Banner and analytics failures never stop navigation.
template <class Fn>
void Swallow(const char* what, Fn fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Warning(std::string(what) + " failed: " + e.what());
    } catch (...) {
        // Catches what does not derive from std::exception, so nothing thrown by fn reaches the
        // navigation code.
        Log::Warning(std::string(what) + " failed");
    }
}

void ReportFreeCoins(const char* state) {
    if (Analytics* a = Analytics::Instance) Swallow("Analytics.FreeCoins", [a, state] { a->FreeCoins(state); });
}

void ShowTopMessage(TopMsgType type, const char* title, const char* msg) {
    if (TopMsgUI* top = TopMsgUI::Instance) top->Message(type, title, msg, "", true);
}
}  // namespace

MenuWindow MenuManager::WindowOf(const MenuTree* tree) {
    if (!tree) return {};
    MenuWindow w = tree->window;
    if (!w.menuTree) w.menuTree = tree;
    return w;
}

void MenuManager::Awake() {
    MenuUIManager::Awake();
    Instance = this;
    Time::setTimeScale(1);
    Custom::ChangeFrameRate(kFrameRate);
    Device::setSleepTimeout(Device::SystemSetting);
}

void MenuManager::OnDestroy() {
    // A manager destroyed after another one has woken must not clear the newer one's pointer.
    if (Instance == this) Instance = nullptr;
    garageSceneObj.reset();
}

void MenuManager::ShowBannerSafely() {
    if (GameAds* ads = GameAds::Instance) Swallow("GameAds.ShowBanner", [ads] { ads->ShowBanner(); });
}

void MenuManager::HideBannerSafely() { Swallow("GameAds.HideBanner", [] { GameAds::HideBanner(); }); }

void MenuManager::OnMenuButtonClicked(MenuWindow _window, MenuNode* _node) {
    sonEkran = _window.titleLocalizeKey;
    if (sonEkran == kGarageKey) HideBannerSafely();
    else ShowBannerSafely();
    // Set before GoBack and OpenMenuWindow, because the closing tree and the opening tree are both
    // handed this node.
    lastClickedNode = _node;
    GoBack(false);
    OpenMenuWindow(_window, false);
}

void MenuManager::OpenMenuWindow(MenuWindow& _window, bool fromHistory) {
    // A record with objects but no tree is valid and opens by switching those objects on. With
    // neither, the tree is looked up on `self`, and the main screen is the last resort.
    if (!_window.menuTree && (!_window.objsToActive || _window.objsToActive->empty())) {
        MenuTree* tree = _window.self ? _window.self->GetComponent<MenuTree>() : nullptr;
        if (!tree) {
            ShowMainScreen();
            return;
        }
        _window.menuTree = tree;
    }
    if (MenuTree* tree = TreeOf(_window)) tree->Open(fromHistory, lastClickedNode.get());
    // An empty stack counts as a top without a tree.
    MenuTree* topTree = menuHistory.empty() ? nullptr : TreeOf(menuHistory.back());
    // Only trees are compared: with main and events on the stack, opening events again adds no
    // entry. GoBack passes a reference to the top entry itself, and skipping the push also keeps
    // that reference valid for the lines below.
    if (topTree != TreeOf(_window)) menuHistory.push_back(_window);
    ShowHideMenuObjs(_window.objsToDeactive, false);
    // Showing comes after hiding, so an object named in both lists ends up active.
    ShowHideMenuObjs(_window.objsToActive, true);
}

void MenuManager::GoBack(bool removeFromHistory) {
    if (TopMsgUI* top = TopMsgUI::Instance) top->Hide();
    if (menuHistory.empty()) return;
    {
        const MenuWindow& top = menuHistory.back();
        // A top without a tree whose object list is present but empty has nothing to close, and
        // the call ends without popping even when asked to. An absent list does not stop it.
        if (!TreeOf(top) && top.objsToActive && top.objsToActive->empty()) return;
        if (MenuTree* tree = TreeOf(top); tree && tree->gameObject()->activeSelf())
            tree->Close(removeFromHistory, lastClickedNode.get());
        // Undoes OpenMenuWindow's switching: what the window hid returns, and what it showed goes.
        ShowHideMenuObjs(top.objsToDeactive, true);
        ShowHideMenuObjs(top.objsToActive, false);
    }
    if (!removeFromHistory) return;

    // A copy, since pop_back destroys the entry whose flags are read next.
    const MenuWindow popped = menuHistory.back();
    menuHistory.pop_back();
    if (popped.isPopup && popped.popupClose) {
        // Such a pop-up drops the whole history: main, garage, pop-up becomes an empty stack, onto
        // which ShowMainScreen pushes main.
        menuHistory = {};
        ShowMainScreen();
        return;
    }
    if (menuHistory.empty()) {
        lastClickedNode = nullptr;
        ShowMainScreen();
        ShowBannerSafely();
        return;
    }
    // The reopened window is the top already, so it is not pushed again. The banner stays off
    // in the garage even when a window opened past it had shown it.
    MenuWindow& below = menuHistory.back();
    // Read before the window opens: OpenMenuWindow may fall back to ShowMainScreen, whose push can
    // reallocate the stack and leave `below` dangling.
    const bool garage = below.titleLocalizeKey == kGarageKey;
    OpenMenuWindow(below, true);
    if (garage) HideBannerSafely();
    else ShowBannerSafely();
}

void MenuManager::ShowMainScreen() {
    // A main window that cannot open would come back here through OpenMenuWindow.
    if (showingMain_) {
        Log::Warning("ShowMainScreen: already showing the main screen, the nested call is refused");
        return;
    }
    showingMain_ = true;
    selectedSeason = nullptr;
    OnMenuButtonClicked(WindowOf(mainMenu.get()), nullptr);
    showingMain_ = false;
}

void MenuManager::OpenEventsWindow() {
    Season* season = GameManager::selectedMenuSeason;
    if (!season) return;
    GameManager* gm = GameManager::Instance;
    // Stays null when the manager, its mode database or the career mode is absent; the main screen
    // opens then.
    modeCore = gm && gm->modeDB() ? gm->modeDB()->FindCareerModeCore() : nullptr;
    if (!modeCore) {
        ShowMainScreen();
    } else {
        // A modeCore that is not null implies gm was found, so gm needs no further check in this
        // branch.
        gm->CreateMode(modeCore);
        if (season->GetCompleted()) {
            // Index of the first season not yet completed: with the first two of four completed,
            // next becomes 2. It stays -1 when none is left, which leads to the main screen.
            int next = -1;
            if (gm->careerDB()) {
                const std::vector<Season*>& seasons = gm->Seasons();
                for (size_t i = 0; i < seasons.size() && next < 0; ++i)
                    if (seasons[i] && !seasons[i]->GetCompleted()) next = static_cast<int>(i);
            }
            if (next >= 0) {
                ScrollListTo(seasonsPanel, next);
                OnMenuButtonClicked(WindowOf(seasonsPanel.get()), nullptr);
            } else {
                ShowMainScreen();
            }
        } else {
            selectedSeason = season;
            ScrollListTo(eventsPanel, season->GetUnCompletedEventInd());
            // Through the seasons, so that going back from the events returns to them.
            OnMenuButtonClicked(WindowOf(seasonsPanel.get()), nullptr);
            OnMenuButtonClicked(WindowOf(eventsPanel.get()), nullptr);
        }
    }
    // The request is used up, so a later call returns at once until a season is set again.
    GameManager::selectedMenuSeason = nullptr;
}

void MenuManager::LoadGarage() {
    OnMenuButtonClicked(WindowOf(garagePanel.get()), nullptr);
    // An existing garage object is reused and only switched on below; without a prefab the window
    // opens with no garage object.
    if (!garageSceneObj && garagePrefab) garageSceneObj = Prefab::Instantiate(garagePrefab);
    if (GameObject* garage = garageSceneObj.get()) garage->SetActive(true);
}

void MenuManager::CloseGarage() {
    if (GameObject* garage = garageSceneObj.get()) Object::Destroy(garage);
}

void MenuManager::ShowHideMenuObjs(const std::optional<std::vector<Ref<GameObject>>>& objs, bool show) {
    if (!objs) return;
    for (const Ref<GameObject>& o : *objs)
        if (GameObject* go = o.get()) go->SetActive(show);
}

void MenuManager::ShowAssistInfo(std::function<void()> m_action) {
    // Stored before the window check, so the action is replaced even when there is no window to
    // open.
    assistApplyAction = std::move(m_action);
    GameObject* window = assistWindow.get();
    if (!window) return;
    // Opened directly, without an entry in menuHistory, so GoBack still acts on the window that
    // was on top before.
    if (MenuTree* tree = window->GetComponent<MenuTree>()) tree->Open(false);
    else window->SetActive(true);
}

void MenuManager::OnRewardedComplete(const std::string& network, RewardedResponse response) {
    (void)network;
    // The coins are paid here, at the video's completion: a menu left during the message's
    // wait must not lose them.
    if (response == RewardedResponse::Completed) {
        Log::Info("########### FREE COINS REWARDED SUCCESSS ########");
        if (GameManager* gm = GameManager::Instance) gm->UpdateMoney(money, PriceType::Money, Operation::Add);
        ReportFreeCoins("SUCCESS");
    } else {
        ReportFreeCoins(response == RewardedResponse::Skipped ? "SKIPPED" : "ERROR");
    }
    Timing::RunCoroutine(FreeCoinsReward(response), gameObject());
}

Routine MenuManager::FreeCoinsReward(RewardedResponse response) {
    co_await WaitForSecondsRealtime{kRewardOverlayWait};
    Delegates::OnSomethingLoading.Raise(false, "", "", 1.0f, true, 5.0f);
    switch (response) {
        case RewardedResponse::Completed:
            // The call is scheduled, not awaited, so the routine goes on. This message is due 1.2
            // + 1.0 = 2.2 seconds after the result, while the other two appear after 1.2 seconds.
            Timing::CallDelayedRealtime(kRewardMessageDelay, [] {
                ShowTopMessage(TopMsgType::Info, "CONGRATS!", "You got rewarded!");
            }, gameObject());
            break;
        case RewardedResponse::Skipped:
            ShowTopMessage(TopMsgType::Error, "AD SKIPPED", "The reward is cancelled due to incompleted video.");
            break;
        default:
            ShowTopMessage(TopMsgType::Error, "NOT AVAILABLE",
                           "There is no ad to display. Make sure your device is connected to the network.");
            break;
    }
    co_await WaitForSecondsRealtime{kRewardNextVideoWait};
    GameAds::RequestRewarded(GameAds::RewardedSlot::FreeCoins, [](bool) {});
}

void MenuManager::Cikiyor() {
    Analytics* analytics = Analytics::Instance;
    // Returning here leaves `reported` unset, so a later call can still send the report.
    if (!analytics || reported || sonEkran.empty()) return;
    Swallow("Analytics.OyundanCikti", [&] { analytics->OyundanCikti(sonEkran, "KAPATTI"); });
    // Set even when the send threw, since Swallow absorbs the exception; a failed report is not
    // retried in the same focus period.
    reported = true;
}

void MenuManager::OnApplicationQuit() { Cikiyor(); }

void MenuManager::OnApplicationFocus(bool focused) {
    // Regaining focus allows a new report; losing it changes nothing.
    if (focused) reported = false;
}
