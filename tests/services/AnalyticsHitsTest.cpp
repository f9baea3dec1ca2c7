// Analytics hits as the collection endpoint of a real loopback server receives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Ref.h"
#include "services/AnalyticsClient.h"
#include "services/TrackScreen.h"
#include "tests/services/AnalyticsFixture.h"

namespace {

// Drives an Analytics object through its public calls and application events, steps the engine
// until the loopback server has the hits, then checks the fields that arrived. Creating the object
// already sends a session start, so the counts passed to Hits begin with that one and a test's own
// first hit is number two. Hits gives up after its deadline, which is why sizes are asserted
// before a hit is indexed. Hits under way together may arrive in any order, so tests either wait
// after each call or sort what they compare. Settle is used where the point is that nothing more
// arrives.
class AnalyticsHitsTest : public AnalyticsFixture {};

// Gives one value per hit in order of arrival. A hit without the field adds an empty string, so
// the result is as long as the list of hits.
std::vector<std::string> Values(const std::vector<LoopbackRequest>& hits, const std::string& field) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.Field(field));
    return out;
}

TEST_F(AnalyticsHitsTest, SessionEventAndScreenViewHitsCarryTheirFieldsInOrder) {
    Analytics* a = MakeAnalytics();
    auto hits = Hits(1);
    ASSERT_EQ(hits.size(), 1u) << "the session starts when the analytics object is created";
    EXPECT_EQ(hits[0].method, "POST");
    EXPECT_EQ(hits[0].fields, With(Defaults(), {{"t", "pageview"}, {"sc", "start"}}));

    // The amount is 500 - 800 = -300, a shortfall, and it appears both in the label after "FARK: "
    // and as the value in ev.
    a->ArabaUgrade("car_07", false, 500 - 800);
    hits = Hits(2);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].fields, With(Defaults(), {{"t", "event"},
                                                {"ec", "car_07"},
                                                {"el", "FARK: -300"},
                                                {"ea", "UPGRADE - PARA YETMEDI"},
                                                {"ev", "-300"}}));

    a->EkranGoruntuledi("INTRO");
    hits = Hits(3);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[2].fields, With(Defaults(), {{"t", "appview"}, {"cd", "INTRO"}}));
}

TEST_F(AnalyticsHitsTest, EveryEventSendsItsCategoryLabelActionAndValue) {
    struct Row {
        const char* what;
        std::function<void(Analytics&)> send;
        Fields expected;  // ec, el, ea, ev
    };
    // The refused purchases pass negative amounts and expect the "FARK" label, the completed ones
    // "KALAN". For a licence, the last number is the attempt: it goes to ev either way, but the
    // label shows it just for a failure, where a pass shows the medal.
    const std::vector<Row> rows = {
        {"unlock bought", [](Analytics& a) { a.ArabaUnlock("car_03", true, 12000); },
         {{"ec", "car_03"}, {"el", "KALAN: 12000"}, {"ea", "UNLOCKED"}, {"ev", "12000"}}},
        {"unlock refused", [](Analytics& a) { a.ArabaUnlock("car_03", false, -450); },
         {{"ec", "car_03"}, {"el", "FARK: -450"}, {"ea", "UNLOCK - PARA YETMEDI"}, {"ev", "-450"}}},
        {"upgrade done", [](Analytics& a) { a.ArabaUgrade("car_03", true, 90); },
         {{"ec", "car_03"}, {"el", "KALAN: 90"}, {"ea", "UPGRADED"}, {"ev", "90"}}},
        {"free coins", [](Analytics& a) { a.FreeCoins("SKIPPED"); },
         {{"ec", "FREE COINS"}, {"el", "SKIPPED"}, {"ea", "FREE COINS REWARD"}, {"ev", "1000"}}},
        {"race start", [](Analytics& a) { a.OyunBasladi("Career", "DesertRun", "car_01"); },
         {{"ec", "Career"}, {"el", "DesertRun | car_01"}, {"ea", "OYUN BAŞLADI"}, {"ev", "0"}}},
        {"quit", [](Analytics& a) { a.OyundanCikti("INTRO", "KAPATTI"); },
         {{"ec", "INTRO"}, {"el", "KAPATTI"}, {"ea", "OYUNDAN CIKTI"}, {"ev", "0"}}},
        {"training end", [](Analytics& a) { a.TrainingBitti("ForestCircuit", "01:02.345"); },
         {{"ec", "Training"}, {"el", "ForestCircuit - 01:02.345"}, {"ea", "BITTI"}, {"ev", "0"}}},
        {"arena end", [](Analytics& a) { a.ArenaBitti("Quarry", "8120"); },
         {{"ec", "Arena"}, {"el", "Quarry - 8120"}, {"ea", "BITTI"}, {"ev", "0"}}},
        {"licence start", [](Analytics& a) { a.LisansBasladi("B", 2); },
         {{"ec", "LISANS B"}, {"el", "B - 2"}, {"ea", "BAŞLADI"}, {"ev", "2"}}},
        {"licence passed", [](Analytics& a) { a.LisansBitti("B", 2, true, "Gold", 1); },
         {{"ec", "LISANS B"}, {"el", "B - 2 | Gold"}, {"ea", "SUCCESS"}, {"ev", "1"}}},
        {"licence failed", [](Analytics& a) { a.LisansBitti("B", 2, false, "", 3); },
         {{"ec", "LISANS B"}, {"el", "B - 2 | 3. deneme"}, {"ea", "FAIL"}, {"ev", "3"}}},
        {"licence again", [](Analytics& a) { a.LisansTekrarOynadi("A", 5, "Silver"); },
         {{"ec", "LISANS A"}, {"el", "A - 5 | Silver"}, {"ea", "TEKRAR"}, {"ev", "0"}}},
        {"bonus car", [](Analytics& a) { a.LisansArabaAldi("C", "car_09"); },
         {{"ec", "LISANS C"}, {"el", "car_09"}, {"ea", "BONUS CAR CLAIM"}, {"ev", "0"}}},
        {"daily reward", [](Analytics& a) { a.DailyRewardsAldi(4, "dev-42"); },
         {{"ec", "DAILY REWARDS"}, {"el", "dev-42"}, {"ea", "CLAIM"}, {"ev", "4"}}},
        {"career won", [](Analytics& a) { a.KariyerOyunBitti(1, 4, "1", true); },
         {{"ec", "Career"}, {"el", "Event 1 - 4"}, {"ea", "SUCCESS"}, {"ev", "0"}}},
        {"career lost", [](Analytics& a) { a.KariyerOyunBitti(2, 10, "5", false); },
         {{"ec", "Career"}, {"el", "Event 2 - 10"}, {"ea", "5"}, {"ev", "0"}}},
        {"house ad view", [](Analytics& a) { a.InHouseGordu("Hill Climb", 3, 1, 2); },
         {{"ec", "HOUSE_AD"}, {"el", "Hill Climb | views: 3 | clicks: 1 | closes: 2"}, {"ea", "HOUSE_AD_VIEW"}, {"ev", "3"}}},
        {"house ad click", [](Analytics& a) { a.InHouseTikladi("Hill Climb", 3, 1, 2); },
         {{"ec", "HOUSE_AD"}, {"el", "Hill Climb | views: 3 | clicks: 1 | closes: 2"}, {"ea", "HOUSE_AD_CLICK"}, {"ev", "1"}}},
        {"house ad close", [](Analytics& a) { a.InHouseKapatti("Hill Climb", 3, 1, 2); },
         {{"ec", "HOUSE_AD"}, {"el", "Hill Climb | views: 3 | clicks: 1 | closes: 2"}, {"ea", "HOUSE_AD_CLOSE"}, {"ev", "2"}}},
    };
    Analytics* a = MakeAnalytics();
    Hits(1);
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].send(*a);
        // Row 0 is the second hit, after the session start, hence i + 2. Waiting for it before the
        // next row is sent makes hits.back() the hit of this row.
        const auto hits = Hits(i + 2);
        ASSERT_EQ(hits.size(), i + 2) << rows[i].what;
        Fields got;
        // Picks the four fields by name, so this table checks their values and not their order,
        // which the test above compares in full.
        for (const char* f : {"ec", "el", "ea", "ev"}) got.emplace_back(f, hits.back().Field(f));
        EXPECT_EQ(got, rows[i].expected) << rows[i].what;
        EXPECT_EQ(hits.back().Field("t"), "event") << rows[i].what;
    }
}

TEST_F(AnalyticsHitsTest, HouseAdNameAndCountTravelWithThatEventOnly) {
    Analytics* a = MakeAnalytics();
    Hits(1);
    a->InHouseKapatti("Hill Climb", 3, 1, 2);
    Hits(2);  // one at a time: hits under way together may arrive in any order
    a->FreeCoins("SUCCESS");
    const auto hits = Hits(3);
    ASSERT_EQ(hits.size(), 3u);
    // The close count 2 of the arguments 3, 1, 2 becomes cm8 and the ad's name becomes cd4. Both
    // stand between the default fields and the event's own.
    EXPECT_EQ(hits[1].fields, With(Defaults(), {{"cm8", "2"},
                                                {"cd4", "Hill Climb"},
                                                {"t", "event"},
                                                {"ec", "HOUSE_AD"},
                                                {"el", "Hill Climb | views: 3 | clicks: 1 | closes: 2"},
                                                {"ea", "HOUSE_AD_CLOSE"},
                                                {"ev", "2"}}));
    // The 8 default fields plus t, ec, el, ea and ev make 13. The count matters because Field
    // gives an empty string for an absent field as well as for an empty one.
    EXPECT_EQ(hits[2].fields.size(), Defaults().size() + 5) << "the next hit carries neither";
    EXPECT_EQ(hits[2].Field("cd4"), "");
    EXPECT_EQ(hits[2].Field("cm8"), "");
}

TEST_F(AnalyticsHitsTest, PendingDimensionAndMetricGoWithTheNextHitOfAnyKind) {
    Analytics* a = MakeAnalytics();
    Hits(1);
    a->ga->SetCustomDimension(Analytics::dimension_houseAd, "banner-2");
    a->ga->SetCustomMetric(Analytics::metric_houseAdShown, 7);
    a->ga->SetCustomMetric(Analytics::metric_houseAdShown, 9);  // replaces the first
    a->EkranGoruntuledi("GARAGE");
    // The first screen view must have arrived before the second is sent, or the two could change
    // places and the indexes below would point at the wrong hit.
    Hits(2);
    a->EkranGoruntuledi("GARAGE");
    const auto hits = Hits(3);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[1].fields, With(Defaults(), {{"cm6", "9"}, {"cd4", "banner-2"}, {"t", "appview"}, {"cd", "GARAGE"}}));
    EXPECT_EQ(hits[2].fields, With(Defaults(), {{"t", "appview"}, {"cd", "GARAGE"}}));
}

TEST_F(AnalyticsHitsTest, SixFailuresInARowSwitchEventsOffUntilASessionHitSucceeds) {
    Analytics* a = MakeAnalytics();
    Hits(1);
    // Scripted after the session start was answered, so the six error replies all fall to the
    // events below and the failure count starts from zero.
    server.ScriptReply("/collect", LoopbackReply::Status500(), 6);
    for (int i = 0; i < 5; ++i) a->FreeCoins("ERROR");
    Hits(6);
    EXPECT_EQ(a->ga->failures(), 5);
    EXPECT_TRUE(a->Active) << "five failures are tolerated";
    a->FreeCoins("ERROR");
    // This hit uses up the last scripted error, so the session end further down gets a normal
    // reply.
    Hits(7);
    EXPECT_EQ(a->ga->failures(), 6);
    EXPECT_FALSE(a->Active);

    a->FreeCoins("SUCCESS");  // dropped, not queued
    a->EkranGoruntuledi("MAIN MENU");
    // Hits(7) would stop waiting at once, because seven hits are already there. Settle keeps
    // running frames, so an eighth would have time to show up.
    EXPECT_EQ(Settle().size(), 7u);

    Application::SendPause(true);  // a session end goes out whatever Active says
    auto hits = Hits(8);
    ASSERT_EQ(hits.size(), 8u);
    EXPECT_EQ(hits[7].Field("sc"), "end");
    EXPECT_TRUE(a->Active) << "a successful session hit switches events back on";
    EXPECT_EQ(a->ga->failures(), 0);
    a->FreeCoins("SUCCESS");
    hits = Hits(9);
    ASSERT_EQ(hits.size(), 9u);
    EXPECT_EQ(hits[8].Field("el"), "SUCCESS");
}

TEST_F(AnalyticsHitsTest, ABurstOfEventsStartsOneHitPerFrameAndLosesNone) {
    Analytics* a = MakeAnalytics();
    Hits(1);
    for (int i = 0; i < 5; ++i) a->ArabaUnlock("car_0" + std::to_string(i), true, i);
    EXPECT_EQ(HttpClient::Main().activeCount(), 1u) << "one starts at once, the rest in the next frames";
    Engine::Get().Step();
    // The second hit has started by now, but the first may already have been answered, so one or
    // two can be in flight.
    EXPECT_LE(HttpClient::Main().activeCount(), 2u);
    const auto hits = Hits(6);
    ASSERT_EQ(hits.size(), 6u);
    // Skips the session start at the front and sorts the rest, since the order of arrival is not
    // fixed for hits that overlap.
    std::vector<std::string> cars = Values({hits.begin() + 1, hits.end()}, "ec");
    std::sort(cars.begin(), cars.end());
    EXPECT_EQ(cars, (std::vector<std::string>{"car_00", "car_01", "car_02", "car_03", "car_04"}));
}

// The quit handler called on its own (the engine's whole shut-down is the next test).
struct QuitProbe : Analytics {
    using Analytics::OnApplicationQuit;
};

TEST_F(AnalyticsHitsTest, PauseResumeFocusAndQuitSendSessionHits) {
    // The probe's using declaration makes the quit handler public, so the test can call it
    // directly while the engine keeps running.
    auto* probe = GameObject::Create(Analytics::mName)->AddComponent<QuitProbe>();
    Hits(1);
    Application::SendPause(true);
    // Waiting after each event fixes the order of arrival, which the comparison of the sc values
    // at the end relies on.
    Hits(2);
    Application::SendPause(false);
    Hits(3);
    // No wait follows, as no hit is expected. If one were sent, the total of five and the list of
    // sc values would both come out wrong.
    Application::SendFocus(false);  // losing focus sends nothing
    Application::SendFocus(true);
    Hits(4);
    probe->Active = false;  // session hits go out whatever Active says
    probe->OnApplicationQuit();
    Hits(5);
    ASSERT_EQ(Settle().size(), 5u);
    EXPECT_EQ(Values(server.RequestsTo("/collect"), "sc"),
              (std::vector<std::string>{"start", "end", "start", "start", "end"}));
    EXPECT_EQ(Values(server.RequestsTo("/collect"), "t"), std::vector<std::string>(5, "pageview"));
}

// A real quit: the events of the last frame and the session end still wait to start when the
// engine shuts down; the quit handler posts them all and shut-down waits for the answers.
TEST_F(AnalyticsHitsTest, EngineShutdownDeliversTheHitsStillWaiting) {
    Analytics* a = MakeAnalytics();
    Hits(1);
    // No frame runs between these calls and the shut-down, so hits are still waiting to start when
    // it begins. The total is the session start, three events and the session end: five.
    for (int i = 0; i < 3; ++i) a->OyundanCikti("RACE", "step " + std::to_string(i));
    HttpClient::Main().SetShutdownWait(std::chrono::seconds(2));
    Engine::Get().Shutdown();
    // Set to zero once the shut-down is over, so the two seconds apply to this shut-down alone.
    HttpClient::Main().SetShutdownWait(std::chrono::milliseconds(0));
    // Asks the server directly, because Hits would step an engine that has been shut down.
    const auto hits = server.RequestsTo("/collect");
    ASSERT_EQ(hits.size(), 5u);
    std::vector<std::string> details = Values({hits.begin() + 1, hits.end()}, "el");
    std::sort(details.begin(), details.end());
    // The empty string belongs to the session end, which has no el field, and sorts before the
    // steps.
    EXPECT_EQ(details, (std::vector<std::string>{"", "step 0", "step 1", "step 2"}));
    const std::vector<std::string> sessions = Values(hits, "sc");
    EXPECT_EQ(std::count(sessions.begin(), sessions.end(), "end"), 1) << "the session end got out";
}

TEST_F(AnalyticsHitsTest, ASecondAnalyticsObjectDestroysItselfAndTheFirstKeepsSending) {
    Analytics* first = MakeAnalytics();
    Hits(1);
    GameObject* secondObject = GameObject::Create(Analytics::mName);
    Ref<GameObject> second(secondObject);
    // A Ref tests false once its object is destroyed. A plain pointer could not be checked after
    // the step below.
    Ref<Analytics> secondAnalytics(secondObject->AddComponent<Analytics>());
    Engine::Get().Step();
    EXPECT_FALSE(second) << "destroyed at the end of its first frame";
    EXPECT_FALSE(secondAnalytics);
    EXPECT_EQ(Analytics::Instance, first);
    EXPECT_TRUE(first->Active);
    EXPECT_EQ(Settle().size(), 1u) << "the second one sent no session start";

    // A differently named object with the component defers to the instance as well.
    Ref<Analytics> third(GameObject::Create("Stats")->AddComponent<Analytics>());
    Engine::Get().Step();
    EXPECT_FALSE(third);

    first->OyundanCikti("MAIN MENU", "KAPATTI");
    const auto hits = Hits(2);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].Field("ea"), "OYUNDAN CIKTI");
}

TEST_F(AnalyticsHitsTest, TheAnalyticsObjectSurvivesSceneLoads) {
    // The object is created while Intro is being built, so it would go with that scene if it did
    // not keep itself alive across loads.
    SceneManager::Register("Intro", 0, [](Scene&) { MakeAnalytics(); });
    SceneManager::Register("Menu", 1, [](Scene&) {});
    SceneManager::LoadSceneImmediate("Intro");
    Hits(1);
    Ref<Analytics> a(Analytics::Instance);
    ASSERT_TRUE(a);
    ASSERT_TRUE(SceneManager::LoadScene("Menu"));
    // Frames are run after the request so that the change of scene is complete before the object
    // is looked at again.
    Engine::Get().Step();
    Engine::Get().Step();
    ASSERT_TRUE(a);
    EXPECT_EQ(Analytics::Instance, a.get());
    a->FreeCoins("SUCCESS");
    // The session start and this event make two, so the scene load has sent no further session
    // start.
    EXPECT_EQ(Hits(2).size(), 2u);
}

TEST_F(AnalyticsHitsTest, DestroyedAnalyticsClearsTheInstanceAndIgnoresLateAnswers) {
    Analytics* a = MakeAnalytics();
    // The reply is held back so that the object is destroyed while its hit is still in flight.
    server.ScriptReply("/collect", LoopbackReply::Delay(200), 1);
    Engine::Get().Step();
    ASSERT_EQ(Analytics::Instance, a);
    Object::Destroy(a->gameObject());
    Engine::Get().Step();
    EXPECT_EQ(Analytics::Instance, nullptr);
    // Hits also waits until no request is active, so the late answer is handled here, with the
    // object already gone.
    EXPECT_EQ(Hits(1).size(), 1u) << "the answer arrives after the client is gone";
}

TEST_F(AnalyticsHitsTest, TrackScreenReportsItsScreenAtItsFirstFrame) {
    MakeAnalytics();
    Hits(1);
    GameObject::Create("Screen")->AddComponent<TrackScreen>();
    auto* garage = GameObject::Create("Garage")->AddComponent<TrackScreen>();
    // Setting the name after AddComponent is early enough, because the component reports at its
    // first frame and none has run yet. The other one keeps its default, "MAIN MENU".
    garage->screen = "GARAGE";
    auto hits = Hits(3);
    ASSERT_EQ(hits.size(), 3u);
    std::vector<std::string> screens = Values({hits[1], hits[2]}, "cd");
    std::sort(screens.begin(), screens.end());  // sent in the same frame, they may arrive in any order
    EXPECT_EQ(screens, (std::vector<std::string>{"GARAGE", "MAIN MENU"}));
    EXPECT_EQ(Settle().size(), 3u) << "once only";
}

TEST_F(AnalyticsHitsTest, TrackScreenWithoutAnAnalyticsObjectSendsNothing) {
    GameObject::Create("Screen")->AddComponent<TrackScreen>();
    EXPECT_TRUE(Settle().empty());
}

// Tests where the endpoint setting comes from. The fixture's SetUp stores the settings directly,
// so a test calls ReadFromEnvironment before it creates an Analytics object. The members are built
// before SetUp runs, so the log is already being caught by then.
class AnalyticsEndpointTest : public AnalyticsFixture {
protected:
    // Makes the settings come from the environment again, with an empty config directory.
    void ReadFromEnvironment(const char* url) {
        // A null url unsets the variable for the test. setenv copies its text, so the caller may
        // pass the characters of a temporary string.
        urlEnv.emplace("RALLY_ANALYTICS_URL", url);
        AnalyticsSettings::Forget();
    }
    // Declared before configHome, which takes its path. Members are destroyed in reverse order, so
    // the variable is put back before the directory object goes.
    TempDirectory config;
    ScopedEnv configHome{"XDG_CONFIG_HOME", config.path().c_str()};
    ScopedEnv idEnv{"RALLY_ANALYTICS_ID", "UA-100-1"};
    // Optional because the url is chosen inside the test. Its destruction with the fixture
    // restores the former value.
    std::optional<ScopedEnv> urlEnv;
    LogLines log;
};

TEST_F(AnalyticsEndpointTest, AnEndpointFromTheEnvironmentGetsTheHits) {
    // The base address ends in a slash here, and the path must still arrive as "/collect" with a
    // single one.
    ReadFromEnvironment((server.baseUrl() + "/").c_str());
    MakeAnalytics()->FreeCoins("SUCCESS");
    const auto hits = Hits(2);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].Field("tid"), "UA-100-1");
    EXPECT_EQ(hits[0].path, "/collect");
    EXPECT_EQ(log.Count("analytics"), 0);
}

TEST_F(AnalyticsEndpointTest, WithoutAnEndpointNothingIsSentAndTheLogSaysSoOnce) {
    ReadFromEnvironment(nullptr);
    Analytics* a = MakeAnalytics();
    a->FreeCoins("SUCCESS");
    a->EkranGoruntuledi("INTRO");
    Application::SendPause(true);
    // Checked before any frame has run, so a request that started and ended quickly during Settle
    // could not go unnoticed.
    EXPECT_EQ(HttpClient::Main().activeCount(), 0u);
    Object::Destroy(a->gameObject());
    Engine::Get().Step();
    MakeAnalytics()->FreeCoins("SUCCESS");  // a later analytics object does not log again
    EXPECT_TRUE(Settle().empty());
    // One line in all, so both phrases counted below stand in the same message, and neither the
    // three later calls nor the second object added another.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.Count("no analytics endpoint"), 1);
    EXPECT_EQ(log.Count("analytics hits are not sent"), 1);
}

TEST_F(AnalyticsEndpointTest, APlainHttpEndpointOffTheLoopbackIsRefused) {
    ReadFromEnvironment("http://collect.example.net");
    Analytics* a = MakeAnalytics();
    a->FreeCoins("SUCCESS");
    EXPECT_EQ(HttpClient::Main().activeCount(), 0u) << "no request is started";
    EXPECT_TRUE(Settle().empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("http://collect.example.net refused"), std::string::npos) << log.lines[0];
    // No request was made, so nothing counts towards the failures that switch events off.
    EXPECT_TRUE(a->Active) << "a refused endpoint is not a failed hit";
}

}  // namespace
