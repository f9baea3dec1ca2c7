/*
 * Checks the shared helpers: easing curves, cached wait objects, searches in the object tree,
 * shuffling, the event hub and two scene components. PauseListener serves several of the tests, as
 * a subscriber that counts events, as a host for coroutines and as a component type to search for.
 * The hub's events are static and outlast a test, so the fixture clears them before each one; a
 * subscriber left behind would otherwise still be called.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include "foundation/ArrayUtil.h"
#include "foundation/Delegates.h"
#include "foundation/Easing.h"
#include "foundation/QualityManager.h"
#include "engine/render/Light.h"
#include "foundation/SceneObjectActivator.h"
#include "foundation/SearchUtil.h"
#include "foundation/Yielders.h"
#include "tests/engine/core/EngineFixture.h"

using namespace KelLib::Utils;

namespace {
// Subscribes and unsubscribes with the same object and method, so each enable is matched by a
// disable and the hub holds at most one entry for it.
class PauseListener : public Behaviour {
public:
    int calls = 0;
    void OnEnable() override { Delegates::OnGamePaused.Subscribe(this, &PauseListener::OnPaused); }
    void OnDisable() override { Delegates::OnGamePaused.Unsubscribe(this, &PauseListener::OnPaused); }
    void OnPaused(bool) { ++calls; }
};

class UtilitiesTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Delegates::ClearAll();
    }
};
}  // namespace

TEST_F(UtilitiesTest, EasingEnds) {
    // The arguments are start, end and progress: 2 + (4 - 2) * 0.25 = 2.5 here, and 2 + (4 - 2) *
    // 0.75 = 3.5 for the outward curve.
    EXPECT_FLOAT_EQ(Easing::InQuad(2, 4, 0.5f), 2.5f);
    EXPECT_FLOAT_EQ(Easing::OutQuad(2, 4, 0.5f), 3.5f);
    for (auto f : {Easing::InQuad, Easing::OutQuad, Easing::InQuint, Easing::InSine, Easing::OutSine}) {
        EXPECT_NEAR(f(1, 3, 0), 1, 1e-5f);
        EXPECT_NEAR(f(1, 3, 1), 3, 1e-5f);
    }
}

TEST_F(UtilitiesTest, YieldersShareWaitObjectsAndRealWaitEndsAtOnceForZero) {
    EXPECT_EQ(Yielders::Get(0.5f), Yielders::Get(0.5f));
    EXPECT_NE(Yielders::Get(0.5f), Yielders::Get(0.6f));
    auto* host = GameObject::Create("h")->AddComponent<PauseListener>();
    Coroutine zero = host->StartCoroutine(Yielders::WaitForRealSeconds(0));
    EXPECT_TRUE(zero.isDone()) << "no frame is yielded for a zero wait";
    // Scaled time stands still from here on, so a wait that counted it would never end.
    Time::setTimeScale(0);
    Coroutine real = host->StartCoroutine(Yielders::WaitForRealSeconds(0.1f));
    Frames(3);
    EXPECT_FALSE(real.isDone());
    Frames(3);
    EXPECT_TRUE(real.isDone()) << "real waits run while the game is paused";
}

TEST_F(UtilitiesTest, SearchAndShuffle) {
    GameObject* root = GameObject::Create("Car");
    GameObject* body = GameObject::Create("Kasa", root->transform());
    body->AddComponent<PauseListener>();
    EXPECT_EQ(SearchUtil::FindRecursive(nullptr, "x"), nullptr);
    // The last argument turns off case matching, which lets "kasa" find "Kasa".
    EXPECT_EQ(SearchUtil::FindRecursive(root->transform(), "kasa", false), body->transform());
    EXPECT_NE(SearchUtil::FindRecursive<PauseListener>(root->transform(), "Kasa"), nullptr);
    EXPECT_EQ(SearchUtil::FindWithTag<PauseListener>(""), nullptr);
    std::vector<int> one{7}, none;
    ArrayUtil::Shuffle(one);
    ArrayUtil::Shuffle(none);
    EXPECT_EQ(one, std::vector<int>{7});
    EXPECT_TRUE(none.empty());
    std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
    ArrayUtil::Shuffle(many);
    // Sorting afterwards shows that no element was lost or doubled without relying on any
    // particular random order.
    std::sort(many.begin(), many.end());
    EXPECT_EQ(many, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(UtilitiesTest, HubSubscriptionFollowsEnabledState) {
    auto* l = GameObject::Create("l")->AddComponent<PauseListener>();
    l->setEnabled(false);
    l->setEnabled(true);
    Delegates::OnGamePaused.Raise(true);
    EXPECT_EQ(l->calls, 1) << "a component disabled and enabled again hears each event once";
    // Deactivating the object runs OnDisable just as disabling the component does, so the count
    // stays at 1.
    l->gameObject()->SetActive(false);
    Delegates::OnGamePaused.Raise(true);
    EXPECT_EQ(l->calls, 1);
}

TEST_F(UtilitiesTest, SceneObjectActivatorAndQualityManagerWithoutManager) {
    GameObject* mine = GameObject::Create("mine");
    GameObject* other = GameObject::Create("other");
    GameObject* holder = GameObject::Create("holder");
    // Inactive while the list is filled, because the activator acts when it is enabled and would
    // otherwise see no objects.
    holder->SetActive(false);
    auto* act = holder->AddComponent<SceneObjectActivator>();
    act->objects.push_back({SceneManager::GetActiveScene()->name(), mine});
    act->objects.push_back({"SomewhereElse", other});
    holder->SetActive(true);
    EXPECT_TRUE(mine->activeSelf());
    EXPECT_FALSE(other->activeSelf()) << "objects of another scene are switched off";

    GameObject* extra = GameObject::Create("extra");
    auto* light = GameObject::Create("sun")->AddComponent<Light>();
    light->shadows = LightShadows::Soft;
    auto* q = GameObject::Create("quality")->AddComponent<QualityManager>();
    q->sceneLight = light;
    q->sceneObjects.push_back(extra);
    // One frame gives the component the chance to look for the manager. Finding none, it leaves
    // both the light and the listed object as they were.
    Frames(1);
    EXPECT_FALSE(q->enabled()) << "without the game manager it disables itself";
    EXPECT_EQ(light->shadows, LightShadows::Soft);
    EXPECT_TRUE(extra->activeSelf());
}
