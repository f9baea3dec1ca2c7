/*
 * Keeps one manager alive across scene loads and passes option changes, service logins and race
 * launches on to the rest of the game. Start claims the shared instance and prepares the data
 * before the manager reports itself ready. Option and login handlers store the new value or state
 * and announce it through delegates, with static flags that keep a listener from being attached
 * twice. Race launches come together in LoadGame, which raises the overlay and, after an optional
 * delay, loads the track scene.
 */
#include "race/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Timing.h"
#include "engine/ui/WidgetTools.h"
#include "foundation/AudioController.h"
#include "foundation/CareerDB.h"
#include "foundation/CareerEvent.h"
#include "foundation/Custom.h"
#include "foundation/Delegates.h"
#include "foundation/Season.h"
#include "foundation/TrackDB.h"
#include "foundation/VehicleDB.h"
#include "frontend/TopMsgUI.h"
#include "race/LevelManager.h"
#include "services/GameAds.h"

namespace {
const char* kLoadingText = "Now Loading...\nPlease Wait";
}

void GameManager::Start() {
    // Readiness is given only at the end of Start, so a duplicate that destroys itself below stays
    // not ready.
    ready_ = false;
    // A second manager, for instance from a scene that is loaded again, removes itself and leaves
    // the first one and its state in charge.
    if (Instance && Instance != this) {
        Object::Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
    AssetsInit();
    OnUserBaseAwake();
    ready_ = true;
}

void GameManager::OnDisable() {
    OnUserBaseDisabled();
    DetachOptionsListeners();
    DetachSocialListeners();
}

void GameManager::OnDestroy() {
    OyunlarimizCekildi = false;
    OyunlarimizListesi.clear();
    AssetsInited = false;
    // The test matters for a duplicate: its destruction must not clear the pointer to the
    // surviving manager.
    if (Instance == this) Instance = nullptr;
}

void GameManager::ChangeAssistState(bool state) {
    options.assist = state;
    if (LevelManager* lm = LevelManager::Instance) {
        lm->SetAssistState();
        // The running car takes the option at once as well, not only at the next race.
        lm->ChangeDrivingAssistState(state);
    }
}

// Stores the option before raising it, so a subscriber that reads the options sees the new value.
void GameManager::OnSoundtrackStateChanged(bool val) {
    options.music = val;
    Delegates::OnSoundtrackStateChanged.Raise(val);
}

void GameManager::OnUISoundChanged(bool active) {
    // Switching the interface sound off sets its volume to 0.001, not to zero; switching it on
    // returns to the stored volume.
    WidgetTools::setSoundVolume(active ? options.volume : 0.001f);
    options.uiSound = active;
}

void GameManager::OnSoundFxStateChanged(bool active) {
    options.soundFx = active;
    if (Delegates::OnSfxChanged.HasSubscribers()) Delegates::OnSfxChanged.Raise(active);
}

void GameManager::OnVolumeChanged(float val) {
    options.volume = val;
    WidgetTools::setSoundVolume(val);
}

void GameManager::AttachOptionsListeners() {
    // The flag is static and so shared by all instances: a second call returns before it can
    // subscribe again or raise the options anew.
    if (optionsListenersAttached) return;
    optionsListenersAttached = true;
    Delegates::OnVolumeChanged.Subscribe(this, &GameManager::OnVolumeChanged);
    OnSoundtrackStateChanged(options.music);
    OnUISoundChanged(options.uiSound);
    // This comes after the subscription, so the manager's own handler receives the stored volume
    // along with the other subscribers.
    Delegates::OnVolumeChanged.Raise(options.volume);
}

void GameManager::DetachOptionsListeners() {
    if (!optionsListenersAttached) return;
    optionsListenersAttached = false;
    Delegates::OnVolumeChanged.Unsubscribe(this, &GameManager::OnVolumeChanged);
}

void GameManager::SocialInit() {
    GS_Init();
    // The services are initialised before the login listener is attached, so a login raised during
    // Init itself would not reach this handler.
    social.Init();
    AttachSocialListeners();
}

void GameManager::AttachSocialListeners() {
    if (socialListenersAttached) return;
    socialListenersAttached = true;
    Delegates::OnServiceLoggedIn.Subscribe(this, &GameManager::OnServiceLoggedIn);
}

void GameManager::DetachSocialListeners() {
    if (!socialListenersAttached) return;
    socialListenersAttached = false;
    Delegates::OnServiceLoggedIn.Unsubscribe(this, &GameManager::OnServiceLoggedIn);
}

void GameManager::OnServiceLoggedIn(SocialMediaName media, bool success) {
    (void)media;
    // Ready means both a successful login and a loaded achievement list; a login with an empty
    // list is announced as false. The service that logged in makes no difference.
    if (Delegates::OnGameServicesReady.HasSubscribers())
        Delegates::OnGameServicesReady.Raise(success && !social.gameServices->allAchievements.empty());
}

void GameManager::ShowLeaderboard(const std::string& leaderboardId) {
    if (leaderboardId.empty()) return;
    // A player who is not logged in is sent through the login first, and the board follows from
    // there.
    if (IsGsLoggedIn()) social.gameServices->ShowLeaderboardUI(leaderboardId, nullptr);
    else social.gameServices->LoginAndShowLeaderboard(leaderboardId, nullptr);
}

const std::vector<Achievement>& GameManager::achievements() const {
    // The empty list is static because the method returns a reference, which must outlive the call
    // when there is no database.
    static const std::vector<Achievement> none;
    return achievementsDB() ? achievementsDB()->achievements : none;
}

// The result points into the database's own list, so a change made through it changes the
// catalogue entry. It must not be kept once that list is altered.
Achievement* GameManager::FindAchievement(const std::string& id) {
    if (!achievementsDB()) return nullptr;
    for (auto& a : achievementsDB()->achievements)
        if (a.achievementId == id) return &a;
    return nullptr;
}

void GameManager::CompleteAchievement(const std::string& identifier, bool showBanner) {
    // An achievement the player already has ends here, so sound, save and submission happen once
    // per id. An id missing from the database is dropped just below, before anything is recorded.
    for (auto& id : userAchievements)
        if (id == identifier) return;
    Achievement* a = FindAchievement(identifier);
    if (!a) return;
    a->completed = true;
    if (AudioController::Instance) AudioController::Instance->AchievementUnlocked(true);
    Custom::DebugLog("GAME MANAGER: CompleteAchievement (" + identifier + ", " + (showBanner ? "True" : "False") + ")",
                     Custom::DebugType::GameServices);
    userAchievements.push_back(identifier);
    // The local save comes before the submission, which returns early when nobody is logged in, so
    // an achievement earned offline is still recorded.
    SaveLocalAchievements();
    SubmitCompleteAchievement(identifier);
}

void GameManager::SubmitCompleteAchievement(const std::string& identifier) {
    if (!social.gameServices->IsUserLoggedIn()) return;
    Custom::DebugLog("GAME MANAGER: SubmitCompleteAchievement (" + identifier + ")", Custom::DebugType::GameServices);
    social.gameServices->CompleteAchievement(identifier, true);
}

void GameManager::StartGameShedule(float waitTime) { Timing::RunCoroutine(StartGameCo(waitTime)); }

Routine GameManager::StartGameCo(float waitTime) {
    co_await WaitForSeconds{waitTime};
    // The manager survives scene loads; it may still be gone when the process shuts down.
    if (GameManager* gm = Instance) gm->LoadGame(0.6f, true);
}

void GameManager::StartLicenseGame(License* m_license, LicenseCourse* m_course) {
    CreateLicenseGame(m_license, m_course);
    // The course is set up in either case, but the track loads only when the game is ready.
    if (m_isGameReady) LoadGame(0.6f, true);
}

// With a delay above zero the overlay is raised now and the scene load follows later; with zero or
// less GoToTrack runs within this call. LoadGame(0.6f, true) thus shows the overlay for 0.6 s
// before loading starts.
void GameManager::LoadGame(float delay, bool showLoading) {
    GameAds::HideBanner();
    if (showLoading && Delegates::OnSomethingLoading.HasSubscribers())
        Delegates::OnSomethingLoading.Raise(true, kLoadingText, "", 1.0f, false, 5.0f);
    if (delay > 0) Timing::CallDelayed(delay, [this] { GoToTrack(); }, gameObject());
    else GoToTrack();
}

void GameManager::GoToTrack() {
    // The name is read here and not in LoadGame, so after a delay it is the level chosen at that
    // moment that counts.
    std::string scene = levelTrackName();
    if (scene.empty()) {
        // Without a track there is nothing to load: take the overlay down rather than leave it up.
        Custom::LogError("GoToTrack: the level has no scene name");
        if (Delegates::OnSomethingLoading.HasSubscribers())
            Delegates::OnSomethingLoading.Raise(false, "", "", 1.0f, true, 5.0f);
        return;
    }
    SceneManager::LoadSceneAsync(scene, LoadSceneMode::Single);
}

void GameManager::BackToMainMenu(float delay) {
    if (Delegates::OnSomethingLoading.HasSubscribers())
        Delegates::OnSomethingLoading.Raise(true, kLoadingText, "", 1.0f, false, 5.0f);
    if (delay > 0) Timing::CallDelayed(delay, [this] { GoToMenu(); }, gameObject());
    else GoToMenu();
}

// Loads by build index, so the menu has to stay the scene at index 1.
void GameManager::GoToMenu() { SceneManager::LoadSceneAsync(1); }

void GameManager::IncreaseGameCount() {
    statics.totalPlayed += 1;
    SaveLocalStatics();
}

bool GameManager::CheckServerConnection() {
    // Only a missing login brings up the message, so callers can use this as a guard and simply
    // stop on false.
    if (IsServerLoggedIn()) return true;
    if (TopMsgUI::Instance) TopMsgUI::Instance->Message(TopMsgType::Error, "WARNING", "Please login with any service.");
    return false;
}

void GameManager::ShowLoadingScreen(const std::vector<std::string>* msgs) {
    if (!msgs) return;
    // The messages are copied into the coroutine, which runs on after this call, so the caller may
    // discard its own list.
    StartCoroutine(StartLoadingScreens(*msgs));
}

Routine GameManager::StartLoadingScreens(std::vector<std::string> msgs) {
    for (const auto& msg : msgs) {
        // Each message stays for 1.5 s before the next replaces it: three take 4.5 s, and then the
        // overlay goes down. An empty list only takes the overlay down.
        Delegates::OnSomethingLoading.Raise(true, msg, "", 1.0f, false, 5.0f);
        co_await WaitForSeconds{1.5f};
    }
    Delegates::OnSomethingLoading.Raise(false, "", "", 1.0f, true, 5.0f);
}
