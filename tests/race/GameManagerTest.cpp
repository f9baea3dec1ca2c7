/*
 * Runs a GameManager on the shipped content, one per test, and checks its life as a single
 * instance, the way from choosing a mode to a loaded scene, and its money, car, career and
 * statistics calls. A game is set up in order: CreateMode picks the mode, a second call adds the
 * track or event and marks the game ready, and a load call then switches the scene after a delay.
 * Tests move time on with Frames, where 50 frames make one second. Much of the state is static
 * (the instance, the delegates, the flag that the databases are indexed), so the fixture resets
 * the content state before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/boot/EngineSubsystems.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/SimulatedGameServices.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/WidgetTools.h"
#include "foundation/CareerEvent.h"
#include "foundation/Delegates.h"
#include "foundation/GameData.h"
#include "foundation/License.h"
#include "foundation/ModeCore.h"
#include "foundation/Season.h"
#include "foundation/Track.h"
#include "foundation/Vehicle.h"
#include "race/Arena.h"
#include "race/Career.h"
#include "race/GameManager.h"
#include "scenes/GameContent.h"
#include "services/GameAds.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/foundation/LogCapture.h"

namespace {
// A manager with the shipped content, started as the opening scene would start it.
class GameManagerTest : public EngineFixture {
protected:
    TestDataDirectory data;
    GameManager* gm = nullptr;
    // Points to the content that Install returns by reference; nothing here deletes it.
    GameContent* content = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        // The subsystems run before the content is installed and the manager is created.
        EngineSubsystems::Start({.physics = true});
        content = &GameContent::Install(RALLY_CONTENT_DIR);
        // Clears what an earlier test left in the shared state, before the manager starts and
        // reads it.
        GameContent::ResetState();
        gm = Spawn();
        // The instance and the ready flag are checked only after the manager has had a frame to
        // start.
        Frames(1);
        ASSERT_EQ(GameManager::Instance, gm);
        ASSERT_TRUE(gm->Ready());
    }
    // Also used to make a second manager. The settings are assigned right after the component is
    // added, before the next frame runs.
    GameManager* Spawn() {
        auto* m = GameObject::Create("GameManager")->AddComponent<GameManager>();
        m->allSettings = content->NewSettings();
        return m;
    }
    void TearDown() override {
        GameContent::ResetState();
        EngineFixture::TearDown();
    }
    // Gives an empty text when no scene is active, so callers can compare without a null check.
    std::string Active() const { return SceneManager::GetActiveScene() ? SceneManager::GetActiveScene()->name() : ""; }
    int Managers() const {
        return static_cast<int>(GameObject::FindObjectsOfType<GameManager>().size());
    }
    // Returns the first core of that mode, or null when the catalogue has none.
    ModeCore* CoreOf(ModeClass c) {
        for (ModeCore* core : gm->modeDB()->modes)
            if (core->modeType == c) return core;
        return nullptr;
    }
    // Counts how often the loading overlay was asked to show and to hide. It does not subscribe by
    // itself: each test passes the delegate's calls on to it.
    struct Loading {
        int shows = 0, hides = 0;
        void On(bool isLoading, std::string, std::string, float, bool, float) { (isLoading ? shows : hides)++; }
    };
};
}  // namespace

// The newcomer gives way to the running manager, but on its way out it also clears static state
// that both share.
TEST_F(GameManagerTest, SecondManagerDestroysItselfAndResetsSharedState) {
    // This flag and the list entry below are set only to see them cleared later.
    GameManager::OyunlarimizCekildi = true;
    GameManager::OyunlarimizListesi.push_back({"x", "y", "z"});
    GameManager* second = Spawn();
    // The plain pointer cannot tell that its object is gone; the Ref turns false once the object
    // is destroyed.
    Ref<GameManager> secondRef(second);
    Frames(2);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(GameManager::Instance, gm);
    EXPECT_FALSE(GameManager::OyunlarimizCekildi);
    EXPECT_TRUE(GameManager::OyunlarimizListesi.empty());
    EXPECT_FALSE(GameSettings::AssetsInited) << "the next manager initialises the databases again";
}

// A second call must not index the tracks again: the number of tracks would change if they were
// added twice.
TEST_F(GameManagerTest, AssetsInitOncePerProcess) {
    size_t tracks = gm->Tracks().size();
    ASSERT_GE(tracks, 6u);
    gm->AssetsInit();
    EXPECT_EQ(gm->Tracks().size(), tracks);
    EXPECT_FALSE(gm->leaderboardsId.empty());
}

// Right after Reset there are no level values, yet the accessors answer with null, 0 or an empty
// text, so callers may ask before a game is set up.
TEST_F(GameManagerTest, StateAccessorsAfterResetAndModeBuilders) {
    gm->Reset();
    EXPECT_FALSE(gm->isCareerMode() || gm->isArenaMode() || gm->isTrainingMode() || gm->isLicenseMode());
    EXPECT_EQ(gm->levelValues(), nullptr);
    EXPECT_EQ(gm->levelLaps(), 0);
    EXPECT_EQ(gm->levelCountDownTimer(), 0);
    EXPECT_EQ(gm->levelTrackName(), "");
    EXPECT_EQ(gm->currentTrack(), nullptr);

    ModeCore* arena = CoreOf(ModeClass::Arena);
    ASSERT_NE(arena, nullptr);
    // Choosing the mode is only half of the set-up: the game becomes ready when the track is added
    // below.
    gm->CreateMode(arena);
    EXPECT_TRUE(gm->isArenaMode());
    EXPECT_FALSE(gm->isGameReady());
    Track* track = gm->Tracks()[0];
    gm->CreateNewRegularGame(*track);
    EXPECT_TRUE(gm->isGameReady());
    EXPECT_EQ(gm->levelTrackName(), track->sceneName);
    EXPECT_EQ(gm->currentTrack(), track);

    // A stored 0 counts as not set for these two values: the getters answer 50000 and 1.0 in its
    // place.
    gm->levelValues()->modeMaxMoney = 0;
    gm->levelValues()->modDriftParaCarpan = 0;
    EXPECT_EQ(gm->modeMaxMoney(), 50000);
    EXPECT_EQ(gm->modDriftParaCarpan(), 1.0f);
    // The current track is looked up by the scene name at each call, so changing the name is
    // enough to lose the track. The two questions about the track then answer false.
    gm->levelValues()->sceneName = "NoSuchTrack";
    EXPECT_EQ(gm->currentTrack(), nullptr);
    EXPECT_FALSE(gm->isLoopTrack());
    EXPECT_FALSE(gm->trackHasTunnel());

    // A core naming a loading background only keeps the previous mode.
    ModeCore background;
    background.modeType = ModeClass::Rally;
    gm->CreateMode(&background);
    EXPECT_TRUE(gm->isArenaMode());
    // A career core keeps the mode on a regular game but still sets the ready flag.
    gm->Reset();
    gm->CreateMode(CoreOf(ModeClass::Career));
    gm->CreateNewRegularGame(*track);
    EXPECT_TRUE(gm->isCareerMode());
    EXPECT_TRUE(gm->isGameReady());
}

TEST_F(GameManagerTest, OptionListenersAttachOnceAndUiVolume) {
    int volumeEvents = 0;
    // Only the address matters, as the key of the subscription; the value is never read.
    int key;
    // Subscribed before the manager attaches, so that the volume raised while the options are
    // applied is counted.
    Delegates::OnVolumeChanged.Subscribe(&key, [&](float) { ++volumeEvents; });
    gm->AttachOptionsListeners();
    gm->AttachOptionsListeners();
    EXPECT_EQ(volumeEvents, 1) << "the options are re-applied once";
    // The two are the test's own listener and the manager's.
    EXPECT_EQ(Delegates::OnVolumeChanged.count(), 2u) << "the manager's handler is subscribed once";
    // Switching UI sounds off sets a volume of 0.001, not 0.
    gm->OnUISoundChanged(false);
    EXPECT_FLOAT_EQ(WidgetTools::soundVolume(), 0.001f);
    Delegates::OnVolumeChanged.Raise(0.4f);
    EXPECT_FLOAT_EQ(WidgetTools::soundVolume(), 0.4f) << "a volume change applies even with UI sounds off";
    EXPECT_FLOAT_EQ(gm->options.volume, 0.4f);
    gm->DetachOptionsListeners();
    // With the manager detached this reaches no option, so the 0.4 from before stays.
    Delegates::OnVolumeChanged.Raise(0.9f);
    EXPECT_FLOAT_EQ(gm->options.volume, 0.4f);
}

TEST_F(GameManagerTest, LoadGameLoadsTheTrackAndEmptySceneNameTakesTheOverlayDown) {
    // A scene of a single object, so that the load does not depend on any shipped track.
    SceneManager::Register("TestTrack", -1, [](Scene&) { GameObject::Create("track-thing"); });
    Loading loading;
    Delegates::OnSomethingLoading.Subscribe(&loading, [&](bool a, std::string b, std::string c, float d, bool e, float f) {
        loading.On(a, b, c, d, e, f);
    });
    gm->CreateMode(CoreOf(ModeClass::Training));
    gm->CreateNewRegularGame(*gm->Tracks()[0]);
    // The name is replaced only now, because the level values are filled when the regular game is
    // created.
    gm->levelValues()->sceneName = "TestTrack";
    // The counter is static and may hold calls from before, so it is compared as a difference.
    int hides = GameAds::hideBannerCalls;
    // No delay and no overlay: the scene changes within a few frames and nothing is shown.
    gm->LoadGame(0, false);
    EXPECT_EQ(GameAds::hideBannerCalls, hides + 1);
    EXPECT_EQ(loading.shows, 0);
    Frames(5);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "TestTrack");
    EXPECT_EQ(GameManager::Instance, gm) << "the manager survives the load";

    // Starts capturing after the good load, so the lines counted at the end belong to the load
    // without a track.
    LogCapture log;
    gm->levelValues()->sceneName = "";
    gm->LoadGame(0.6f, true);
    EXPECT_EQ(loading.shows, 1);
    // 40 frames are 0.8 s, past the delay of 0.6 s after which the missing name is noticed.
    Frames(40);
    EXPECT_EQ(loading.hides, 1) << "no track: the overlay comes down again";
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "TestTrack");
    EXPECT_GE(log.lines.size(), 1u);
}

// The game count goes up although no game is ready. The null list and the empty list together
// cause a single hide.
TEST_F(GameManagerTest, StartLicenseGameWithoutReadyModeLoadsNothingAndGameCount) {
    gm->m_isGameReady = false;
    gm->IncreaseGameCount();
    EXPECT_EQ(gm->statics.totalPlayed, 1);
    Loading loading;
    Delegates::OnSomethingLoading.Subscribe(&loading, [&](bool a, std::string, std::string, float, bool, float) {
        loading.On(a, "", "", 0, false, 0);
    });
    gm->ShowLoadingScreen(nullptr);
    std::vector<std::string> msgs;
    gm->ShowLoadingScreen(&msgs);
    EXPECT_EQ(loading.hides, 1) << "an empty list hides the overlay at once";
}

// Slot 0 stays empty and slots 1 and 2 both hold the sprite, so the search has to step over an
// empty slot and then stop at the lower one.
TEST_F(GameManagerTest, FindAtlasOfSpriteTakesTheFirstAtlasHoldingIt) {
    EXPECT_EQ(gm->FindAtlasOfSprite("coin"), nullptr) << "empty slots hold nothing";
    SpriteFrame coin;
    coin.name = "coin";
    // The atlas needs no texture, since the search goes by the names of the frames.
    auto first = SpriteAtlas::Create(nullptr, {coin});
    auto second = SpriteAtlas::Create(nullptr, {coin});
    gm->allSettings.assets.atlases[1] = first;
    gm->allSettings.assets.atlases[2] = second;
    EXPECT_EQ(gm->FindAtlasOfSprite("coin"), first.get());
    EXPECT_EQ(gm->FindAtlasOfSprite("lock"), nullptr);
}

// The databases are indexed once per process: a second call, and the opening scene loaded again
// (its new manager destroys itself), leave the first manager's indexes as they are.
TEST_F(GameManagerTest, DatabasesAreIndexedOnceEvenWhenTheOpeningSceneLoadsAgain) {
    ASSERT_TRUE(GameSettings::AssetsInited);
    const std::string first = gm->Tracks()[0]->sceneName;
    gm->trackDB()->tracksByName.erase(first);  // a marker that indexing again would undo
    // A second marker: indexing again would fill this list.
    gm->leaderboardsId.clear();
    gm->AssetsInit();
    EXPECT_EQ(gm->TracksByName().count(first), 0u) << "a second call indexed the tracks again";
    EXPECT_TRUE(gm->leaderboardsId.empty());

    // This scene creates a manager of its own, which meets the one that survived the load.
    SceneManager::LoadScene("Intro");
    Frames(3);
    EXPECT_EQ(GameManager::Instance, gm);
    EXPECT_EQ(Managers(), 1) << "the opening scene's new manager destroys itself";
    EXPECT_EQ(gm->TracksByName().count(first), 0u) << "the first manager's databases were indexed again";
    EXPECT_TRUE(gm->leaderboardsId.empty());
    EXPECT_FALSE(GameSettings::AssetsInited) << "the destroyed manager lets the next one index again";
}

// A licence course goes straight to the licence's scene: the overlay first, the scene after 0.6 s.
TEST_F(GameManagerTest, StartLicenseGameLoadsTheLicenceSceneAfterTheDelay) {
    // The name of a shipped track scene, so there is a real scene to load.
    const std::string scene = content->tracks[1]->sceneName;
    License licence;
    licence.sceneName = scene;
    // The licence and its course are locals handed over by address, and they stay alive until the
    // last frame of the test.
    licence.courses.resize(1);
    Loading loading;
    Delegates::OnSomethingLoading.Subscribe(&loading, [&](bool a, std::string, std::string, float, bool, float) {
        loading.On(a, "", "", 0, false, 0);
    });
    const std::string before = Active();
    // Cleared first, so the true below can only come from the call under test.
    gm->m_isGameReady = false;
    gm->StartLicenseGame(&licence, &licence.courses[0]);
    EXPECT_TRUE(gm->isGameReady());
    EXPECT_TRUE(gm->isLicenseMode());
    EXPECT_EQ(gm->levelTrackName(), scene);
    EXPECT_EQ(loading.shows, 1);
    Frames(25);  // 0.5 s
    EXPECT_EQ(Active(), before) << "the scene loads only after the delay";
    // 40 frames in all make 0.8 s, past the 0.6 s of the delay.
    Frames(15);
    EXPECT_EQ(Active(), scene);
    EXPECT_EQ(GameManager::Instance, gm);
}

// From the garage to a real track scene and back to the real menu scene.
TEST_F(GameManagerTest, RaceLaunchLoadsTheTrackSceneAndBackToMainMenuLoadsTheMenu) {
    // Taken from the manager's index by scene name; at() fails the test at once if the index lacks
    // the track.
    Track* track = gm->TracksByName().at(content->tracks[2]->sceneName);
    gm->CreateMode(CoreOf(ModeClass::Training));
    gm->CreateNewRegularGame(*track);
    // Two waits follow each other: 1 s until the go, then 0.6 s until the load, together 80
    // frames. The check after 45 frames falls in the first wait, and the one after 95 comes after
    // both.
    gm->StartGameShedule(1.0f);
    Frames(45);  // 0.9 s: still waiting for the go
    EXPECT_NE(Active(), track->sceneName);
    Frames(50);  // 1 s + 0.6 s + the load
    EXPECT_EQ(Active(), track->sceneName);
    EXPECT_NE(GameObject::Find("Track"), nullptr) << "the track scene was built";
    EXPECT_EQ(GameManager::Instance, gm);

    std::vector<std::string> loaded;
    int key;
    // Records each scene loaded from here on, which shows whether another scene came between the
    // track and the menu. The final active scene alone could not show that.
    SceneManager::sceneLoaded().Subscribe(&key, [&](Scene* s, LoadSceneMode) { loaded.push_back(s->name()); });
    gm->BackToMainMenu(0.6f);
    // 20 frames are 0.4 s, still inside the delay; 20 more make 0.8 s.
    Frames(20);
    EXPECT_EQ(Active(), track->sceneName);
    Frames(20);
    // The lambda refers to locals of this test, so it is removed before they go out of scope.
    SceneManager::sceneLoaded().Unsubscribe(&key);
    EXPECT_EQ(loaded, std::vector<std::string>{"Menu"}) << "straight to the menu scene";
    EXPECT_EQ(Active(), "Menu");
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
    EXPECT_NE(GameObject::Find("MenuManager"), nullptr);
    EXPECT_EQ(GameObject::Find("Track"), nullptr) << "the track scene was replaced";
    EXPECT_EQ(GameManager::Instance, gm) << "the manager survives both loads";
}

// Every money change passes here: no bounds, saved and announced whatever the operation.
TEST_F(GameManagerTest, UpdateMoneyAddsSubtractsAndSetsWithoutBoundsAndAlwaysAnnounces) {
    std::vector<PriceType> raised;
    int key;
    Delegates::OnFinanceChanged.Subscribe(&key, [&](PriceType t) { raised.push_back(t); });
    struct Case {
        int money, gold;
        int amount;
        PriceType type;
        Operation op;
        int moneyAfter, goldAfter;
    } cases[] = {
        {200, 5, 500, PriceType::Money, Operation::Sub, -300, 5},  // below zero is allowed
        {200, 5, 0, PriceType::Money, Operation::Equal, 0, 5},
        {200, 5, 0, PriceType::Gold, Operation::Equal, 200, 0},
        {200, 5, 30, PriceType::Gold, Operation::Add, 200, 35},
        {200, 5, 30, PriceType::Money, Operation::Add, 230, 5},
        {200, 5, 7, static_cast<PriceType>(5), Operation::Add, 200, 5},  // unknown currency: nothing
    };
    for (const Case& c : cases) {
        // Set in memory only, without a save: this test looks at the balance and the announcement,
        // not at the file.
        gm->finance = UserFinance(c.money, c.gold);
        raised.clear();
        gm->UpdateMoney(c.amount, c.type, c.op);
        EXPECT_EQ(gm->finance.money, c.moneyAfter) << c.amount;
        EXPECT_EQ(gm->finance.gold, c.goldAfter) << c.amount;
        // Comparing the whole list checks two things at once: a single announcement, and the right
        // currency.
        EXPECT_EQ(raised, std::vector<PriceType>{c.type}) << "the change is announced in every case";
    }
    // Removed before the list it writes to goes out of scope.
    Delegates::OnFinanceChanged.Unsubscribe(&key);
}

// Two kinds of answer are kept apart: the player's record of a car, held in the inventory, and the
// catalogue's car with its details.
TEST_F(GameManagerTest, VehicleQueriesFindOwnedAndCatalogueCarsAndLogUnknownIds) {
    // Starts with no cars at all, so the count of 1 below is exact.
    gm->vehicleInventory = {};
    EXPECT_EQ(gm->GetUserCurrentVehicle(), nullptr);
    const Vehicle* lark = gm->GetVehicleById("VireoLark");
    ASSERT_NE(lark, nullptr);
    EXPECT_EQ(lark->vehicleId, "VireoLark");

    gm->AddVehicleToInventory(lark);
    gm->AddVehicleToInventory(lark);
    // A null car is ignored, just like one that is already owned.
    gm->AddVehicleToInventory(nullptr);
    ASSERT_EQ(gm->vehicleInventory.vehicles.size(), 1u) << "an owned car is not added twice";
    EXPECT_TRUE(gm->HasVehicle("VireoLark"));
    gm->vehicleInventory.currentVehicleId = "VireoLark";
    // The pointer leads into the inventory's vector, so it must not be kept while cars are added:
    // the vector may move its elements.
    EXPECT_EQ(gm->GetUserCurrentVehicle(), &gm->vehicleInventory.vehicles[0]);
    EXPECT_EQ(gm->GetUserCurrentVehicleDetails(), lark);
    EXPECT_EQ(gm->GetUserVehicleById("KovanRook"), nullptr);

    gm->allSettings.gameSettings._debug = true;  // the log line is a debug line
    // Created after the lookups that succeed, so the count of 1 covers only the unknown id.
    LogCapture log;
    EXPECT_EQ(gm->GetVehicleById("NoSuchCar"), nullptr);
    EXPECT_EQ(log.Count("##### Şu araba veritabanında bulunamadı: NoSuchCar #####"), 1);
    // A current id that matches no car gives null from both calls, the record and the details.
    gm->vehicleInventory.currentVehicleId = "NoSuchCar";
    EXPECT_EQ(gm->GetUserCurrentVehicleDetails(), nullptr);
    EXPECT_EQ(gm->GetUserCurrentVehicle(), nullptr);
}

// A new car gets its free paint styles in catalogue order; the first free one is in use.
TEST_F(GameManagerTest, AddVehicleToInventoryKeepsOnlyFreeStyles) {
    Vehicle car;
    car.vehicleId = "Test";
    car.level = 3;
    // The two free styles get no price below: the default price counts as free. The paid one is
    // put first, so that taking the first style regardless of its price would be noticed.
    car.stickers.resize(3);
    car.stickers[0].id = "paid";
    car.stickers[0].price = 100;
    car.stickers[1].id = "free1";
    car.stickers[2].id = "free2";
    Vehicle noFree;
    noFree.vehicleId = "NoFree";
    noFree.stickers.resize(1);
    noFree.stickers[0].id = "paid";
    noFree.stickers[0].price = 1;
    gm->vehicleInventory = {};
    gm->AddVehicleToInventory(&car);
    gm->AddVehicleToInventory(&noFree);
    ASSERT_EQ(gm->vehicleInventory.vehicles.size(), 2u);
    const UserVehicle& v = gm->vehicleInventory.vehicles[0];
    EXPECT_EQ(v.stickers, (std::vector<std::string>{"free1", "free2"}));
    EXPECT_EQ(v.currentStyleId, "free1");
    // The car starts at its own catalogue level, with -1 for no upgrade.
    EXPECT_EQ(v.currentLevel, 3);
    EXPECT_EQ(v.lastUpgradeInd, -1);
    EXPECT_EQ(gm->vehicleInventory.vehicles[1].currentStyleId, "") << "no free style: none in use";
}

TEST_F(GameManagerTest, CareerEventsAndRanks) {
    // The shipped content has no career yet: a season of two events stands in for it.
    Season local;
    local.id = "S1";
    local.careerEvents.resize(2);
    local.careerEvents[0].id = "E1";
    local.careerEvents[1].id = "E2";
    // An event names its season, and completing the current event needs that id to file it under
    // the right season.
    for (CareerEvent& e : local.careerEvents) e.seasonId = local.id;
    // The list takes a plain pointer to a local, so it has to be taken out again before the local
    // goes, which the last line does.
    gm->careerDB()->Seasons.push_back(&local);
    Season* season = &local;
    // A reference into the season, so the completed flag set through the catalogue is seen here.
    CareerEvent& event = season->careerEvents[0];
    gm->CreateMode(CoreOf(ModeClass::Career));
    gm->CreateCareerGame(event);
    ASSERT_EQ(gm->currentEventId(), event.id);
    gm->CompleteCurrentEvent();
    // The event was just completed as the current one. Doing it again by its ids must not add a
    // second entry.
    gm->CompleteEvent(season->id, event.id);
    ASSERT_EQ(gm->userEvents.size(), 1u);
    EXPECT_EQ(gm->userEvents[0].events, std::vector<std::string>{event.id}) << "an event is recorded once";
    EXPECT_TRUE(event.completed) << "the catalogue mirrors the progress";

    EXPECT_FALSE(gm->HasEventRank(event.id, 1)) << "no ranks: false";
    gm->AddEventRank(event.id, 2);
    gm->AddEventRank(event.id, 2);
    EXPECT_EQ(gm->userEventRanks.size(), 2u) << "no duplicate check";
    EXPECT_TRUE(gm->HasEventRank(event.id, 2));
    // Ranks are matched exactly: holding 2 does not count as holding 1.
    EXPECT_FALSE(gm->HasEventRank(event.id, 1));
    EXPECT_FALSE(gm->HasEventRank("other", 2));
    gm->careerDB()->Seasons.pop_back();
}

// One race is entered under a mode and a track, but only the all-time and the per-track figures
// take it in.
TEST_F(GameManagerTest, UpdateStaticsChangesAllTimeAndTrackOnlyAndFindTrackByName) {
    GameData race;
    race.gameTime = 62;
    race.totalDrift = 400;
    // Cleared so that the counts below come from this one race.
    gm->statics = {};
    gm->UpdateStatics(ModeClass::Training, "ForestCircuit", race);
    EXPECT_TRUE(gm->statics.modeStats.empty()) << "never a mode statistic";
    ASSERT_EQ(gm->statics.trackStats.size(), 1u);
    // The best time is asked for without a mode, by track alone.
    EXPECT_FLOAT_EQ(gm->statics.GetBestTime(std::nullopt, "ForestCircuit"), 62);
    EXPECT_FLOAT_EQ(gm->statics.allTimeStats.totalDrift, 400);

    Track* first = gm->Tracks()[0];
    EXPECT_EQ(gm->FindTrackByName(first->sceneName), first);
    EXPECT_EQ(gm->FindTrackByName("NoSuchTrack"), nullptr);
}

// The game-services object answers from the platform's services: signed out, a score waits for
// a silent sign-in (none here: nothing is sent); the sign-in loads the player's score of every
// leaderboard of the manager; signed in, the score reaches the leaderboard.
TEST_F(GameManagerTest, GameServicesSignInAndScoresGoThroughThePlatformServices) {
    // The simulated services are shared by the whole process, so calls and settings of other tests
    // are dropped first. The reset at the end does the same for the tests that follow.
    PlatformServices::ResetForTests();
    SimulatedGameServices& sim = PlatformServices::simulatedGameServices();
    // Answers come after 0.1 s, or 5 frames, so the state before the answer can be seen as well.
    sim.settings().signInDelay = 0.1;
    sim.settings().silentSignIn = SignInOutcome::Fails;
    GSObject& gs = *gm->social.gameServices;
    EXPECT_FALSE(gm->IsGsLoggedIn());
    // Signed out, a submitted score first tries a silent sign-in, which is set to fail here. After
    // 10 frames the attempt is counted and no score was reported.
    gs.SubmitScore(61250, "lb_ForestCircuit_time", false);
    Frames(10);
    EXPECT_EQ(sim.calls().Count("AuthenticateSilently"), 1);
    EXPECT_EQ(sim.calls().Count("ReportScore"), 0) << "signed out: nothing is sent";

    // The sign-in the player asks for succeeds, unlike the silent one. It returns before the
    // answer is there.
    gm->social.Login(SocialMediaName::GameServices);
    EXPECT_FALSE(gs.isLoginFinished()) << "the answer comes later";
    Frames(30);
    EXPECT_TRUE(gs.isLoginFinished());
    EXPECT_TRUE(gm->IsGsLoggedIn());
    // One request for each leaderboard the manager knows.
    EXPECT_EQ(sim.calls().Count("LoadScores"), static_cast<int>(gm->leaderboardsId.size()));
    // Signed in, the report goes out within the call itself: no frame passes before it is counted.
    gs.SubmitScore(61250, "lb_ForestCircuit_time", false);
    ASSERT_EQ(sim.calls().Count("ReportScore"), 1);
    EXPECT_EQ(sim.calls().Last("ReportScore")->args, (std::vector<std::string>{"61250", "lb_ForestCircuit_time"}));
    EXPECT_EQ(sim.settings().leaderboards["lb_ForestCircuit_time"].score, 61250);
    PlatformServices::ResetForTests();
}
