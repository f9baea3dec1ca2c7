// The start lights' count on the engine clock: which light is lit when, when the race start is
// called, and the showings that must start nothing; the fade cover's three fades.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "foundation/Delegates.h"
#include "race/CounterUI.h"
#include "engine/ui/Panel.h"
#include "race/Intro.h"
#include "race/LevelManager.h"
#include "tests/engine/core/EngineFixture.h"

namespace {
class StartLightsTest : public EngineFixture {
protected:
    void TearDown() override {
        LevelManager::Instance = nullptr;
        Delegates::ClearAll();
        EngineFixture::TearDown();
    }
    // An inactive counter window with `n` light children.
    CounterUI* MakeLights(int n) {
        window = GameObject::Create("CounterWindow");
        window->SetActive(false);
        auto* c = window->AddComponent<CounterUI>();
        for (int i = 0; i < n; ++i) c->lights.emplace_back(GameObject::Create("Light" + std::to_string(i), window->transform()));
        return c;
    }
    // Index of the one lit light, -1 for none, -2 when several are lit.
    static int Lit(const CounterUI* c) {
        int lit = -1;
        for (size_t i = 0; i < c->lights.size(); ++i)
            if (c->lights[i]->activeSelf()) lit = lit == -1 ? static_cast<int>(i) : -2;
        return lit;
    }
    // Steps frames until `t` seconds have passed since `start`.
    void RunTo(double start, double t) {
        while (Time::time() - start < t - 1e-6) Frames(1);
    }
    // A level manager whose object never wakes (its wake prepares a race these tests do not need).
    LevelManager* MakeManager() {
        GameObject* go = GameObject::Create("LevelManager");
        go->SetActive(false);
        auto* lm = go->AddComponent<LevelManager>();
        LevelManager::Instance = lm;
        return lm;
    }
    GameObject* window = nullptr;
};
}  // namespace

TEST_F(StartLightsTest, LightsInTurnThenStartAndHide) {
    struct Sample {
        double t;
        int litWithFour, litWithThree;
        bool ok, shown;
    };
    // Just before and after each step of the timeline (one frame is 0.02 s).
    const std::vector<Sample> timeline = {
        {0.04, -1, -1, false, true}, {1.48, -1, -1, false, true}, {1.52, 0, 0, false, true},
        {2.22, 0, 0, false, true},   {2.28, 1, 1, false, true},   {2.98, 1, 1, false, true},
        {3.02, 2, 2, false, true},   {3.72, 2, 2, false, true},   {3.78, 3, -1, true, true},
        {4.32, 3, -1, true, true},   {4.40, -1, -1, true, false},
    };
    for (int n : {4, 3}) {
        SCOPED_TRACE(n);
        CounterUI* c = MakeLights(n);
        for (auto& l : c->lights) l->SetActive(true);  // left on by an earlier showing
        window->SetActive(true);
        const double start = Time::time();
        EXPECT_EQ(Lit(c), -1);
        for (const Sample& s : timeline) {
            SCOPED_TRACE(s.t);
            RunTo(start, s.t);
            EXPECT_EQ(Lit(c), n == 4 ? s.litWithFour : s.litWithThree);
            EXPECT_EQ(c->ok, s.ok);
            EXPECT_EQ(window->activeSelf(), s.shown);
        }
        EXPECT_EQ(c->counter, 3);
    }
}

TEST_F(StartLightsTest, ShownAgainCountsFromTheStart) {
    CounterUI* c = MakeLights(4);
    window->SetActive(true);
    double start = Time::time();
    RunTo(start, 2.5);
    window->SetActive(false);  // hidden mid-count: the routine stops with the object
    window->SetActive(true);
    start = Time::time();
    EXPECT_EQ(c->counter, 0);
    RunTo(start, 1.52);
    EXPECT_EQ(Lit(c), 0);
    RunTo(start, 3.78);
    EXPECT_TRUE(c->ok);
}

TEST_F(StartLightsTest, ShownWhileStartedHidesAtOnceAndStartsNothing) {
    LevelManager* lm = MakeManager();
    lm->levelState = LevelState::Started;
    CounterUI* c = MakeLights(4);
    for (auto& l : c->lights) l->SetActive(true);
    window->SetActive(true);
    EXPECT_FALSE(window->activeSelf());
    EXPECT_EQ(Lit(c), -1);
    lm->levelState = LevelState::Initialize;
    Frames(250);
    EXPECT_FALSE(c->ok);
    EXPECT_EQ(c->counter, 0);
}

TEST_F(StartLightsTest, ExitingTheReplayDuringTheLightsStopsThemBeforeTheAbort) {
    LevelManager* lm = MakeManager();
    CounterUI* c = MakeLights(4);
    lm->counterWindow = window;
    window->SetActive(true);
    RunTo(Time::time(), 2.3);
    ASSERT_EQ(Lit(c), 1);
    bool shownAtAbort = true;
    int aborts = 0;
    Delegates::OnReplayStateChanged.Subscribe(this, [&](ReplayState s) {
        if (s != ReplayState::Aborted) return;
        ++aborts;
        shownAtAbort = window->activeSelf();
    });
    lm->ExitReplayButton();
    EXPECT_EQ(aborts, 1);
    EXPECT_FALSE(shownAtAbort);
    EXPECT_EQ(Lit(c), -1);
    Frames(250);
    EXPECT_FALSE(c->ok);
}

TEST_F(StartLightsTest, CoverFadesAfterItsWaitAndHides) {
    const struct {
        void (Intro::*fade)();
        double wait, length;
    } fades[] = {{&Intro::OnLevelSetted, 1.0, 2.0}, {&Intro::Refresh, 0.35, 0.6}, {&Intro::LongRefresh, 1.2, 1.0}};
    for (const auto& f : fades) {
        SCOPED_TRACE(f.wait);
        GameObject* cover = GameObject::Create("Cover");
        Panel* panel = cover->AddComponent<Panel>();
        auto* intro = cover->AddComponent<Intro>();
        panel->setAlpha(0.3f);  // left part-faded by an earlier fade
        cover->SetActive(false);
        cover->SetActive(true);
        (intro->*f.fade)();
        const double start = Time::time();
        EXPECT_FLOAT_EQ(panel->alpha(), 1.0f);
        RunTo(start, f.wait - 0.04);
        EXPECT_FLOAT_EQ(panel->alpha(), 1.0f);
        RunTo(start, f.wait + f.length * 0.5);
        EXPECT_GT(panel->alpha(), 0.2f);
        EXPECT_LT(panel->alpha(), 0.8f);
        RunTo(start, f.wait + f.length + 0.1);
        EXPECT_TRUE(cover->activeSelf());
        EXPECT_NEAR(panel->alpha(), 0.0f, 1e-3);
        RunTo(start, f.wait + f.length + 0.26);
        EXPECT_FALSE(cover->activeSelf());
        Object::DestroyImmediate(cover);
    }
}
