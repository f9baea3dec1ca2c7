/*
 * Checks the typed event and the scene loader. Events are driven through one file-wide event, to
 * which small behaviours subscribe member functions and then count or log what a raise delivers.
 * Scene tests register builder callbacks under a name and an index, request a load and step
 * frames, because a load is queued and carried out by the frame loop. What got built is then read
 * from captured counters and from object lookups by name.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/core/EngineFixture.h"

namespace {
class Listener : public Behaviour {
public:
    std::vector<int> got;
    void On(int v) { got.push_back(v); }
    // Stores the negated value, so the log tells which of the two handlers ran.
    void Other(int v) { got.push_back(-v); }
};

// Outlives a single test, so SetUp clears it; otherwise handlers left by one test would still be
// listed in the next.
Event<int> g_event;

class SelfRemover : public Behaviour {
public:
    int calls = 0;
    void On(int) {
        ++calls;
        g_event.Unsubscribe(this, &SelfRemover::On);
        g_event.Subscribe(this, &SelfRemover::On);  // re-adding during a raise waits for the next one
    }
};

class EventSceneTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_event.Clear();
    }
};
}  // namespace

TEST_F(EventSceneTest, SubscribeTwiceRunsTwiceAndOneRemovalLeavesOne) {
    auto* l = GameObject::Create("l")->AddComponent<Listener>();
    g_event.Subscribe(l, &Listener::On);
    g_event.Subscribe(l, &Listener::Other);
    g_event.Subscribe(l, &Listener::On);
    g_event.Raise(1);
    EXPECT_EQ(l->got, (std::vector<int>{1, -1, 1}));
    g_event.Unsubscribe(l, &Listener::On);
    l->got.clear();
    g_event.Raise(2);
    EXPECT_EQ(l->got, (std::vector<int>{2, -2})) << "the last equal entry is the one removed";
}

TEST_F(EventSceneTest, RaiseUsesSnapshotAndSkipsDestroyedHandlers) {
    auto* s = GameObject::Create("s")->AddComponent<SelfRemover>();
    g_event.Subscribe(s, &SelfRemover::On);
    g_event.Raise(1);
    // The entry added back inside the handler is outside the list being walked. Were it seen, the
    // raise would keep calling the handler without end.
    EXPECT_EQ(s->calls, 1);
    auto* doomed = GameObject::Create("d")->AddComponent<Listener>();
    g_event.Subscribe(doomed, &Listener::On);
    Object::DestroyImmediate(doomed->gameObject());
    g_event.Raise(2);  // must not touch the destroyed listener
    EXPECT_EQ(s->calls, 2);
    Event<> empty;
    empty.Raise();
    EXPECT_FALSE(empty.HasSubscribers());
}

TEST_F(EventSceneTest, AsyncLoadHoldsActivationAndKeepsPersistentObjects) {
    int built = 0;
    SceneManager::Register("Intro", 0, [](Scene&) { GameObject::Create("intro-thing"); });
    SceneManager::Register("Menu", 1, [&](Scene&) {
        ++built;
        GameObject::Create("menu-thing");
    });
    SceneManager::LoadScene(0);
    Frames(1);
    // Created once Intro is active, so without the next line it would go away with Intro.
    GameObject* keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    auto op = SceneManager::LoadSceneAsync(1);
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    // Starts below zero so that a first progress of 0 passes the check.
    float last = -1;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    // Loading parks at 0.9 while activation is held back; the rest comes with the activation, one
    // frame after the flag is set.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(GameObject::Find("intro-thing"), nullptr) << "the old scene stays until activation";
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
    EXPECT_EQ(GameObject::Find("intro-thing"), nullptr);
    EXPECT_NE(GameObject::Find("menu-thing"), nullptr);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_EQ(built, 1);
}

TEST_F(EventSceneTest, AdditiveLoadAddsScene) {
    SceneManager::Register("A", -1, [](Scene&) { GameObject::Create("a"); });
    SceneManager::Register("B", -1, [](Scene&) { GameObject::Create("b"); });
    SceneManager::LoadScene("A");
    Frames(1);
    SceneManager::LoadSceneAsync("B", LoadSceneMode::Additive);
    Frames(4);
    EXPECT_NE(GameObject::Find("a"), nullptr);
    EXPECT_NE(GameObject::Find("b"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    // An unknown name is answered through the return value: false here, null from the async call.
    EXPECT_FALSE(SceneManager::LoadScene("Nope"));
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nope"), nullptr);
}

// A builder that asks for more loads while it runs grows the pending list under the loader;
// each load must still run once, in request order.
TEST_F(EventSceneTest, BuilderThatRequestsLoadsRunsEachOnce) {
    constexpr int kRequests = 8;  // enough to make the pending list reallocate
    for (bool async : {false, true}) {
        SCOPED_TRACE(async ? "async" : "single");
        // Clears the scenes of the first pass. Both names are then registered again, which must
        // replace the old builders, since those write to a vector that no longer exists.
        SceneManager::UnloadAll();
        std::vector<std::string> built;
        SceneManager::Register("Hub", -1, [&](Scene&) {
            built.push_back("Hub");
            for (int i = 0; i < kRequests; ++i) SceneManager::LoadScene("Leaf", LoadSceneMode::Additive);
        });
        SceneManager::Register("Leaf", -1, [&](Scene&) { built.push_back("Leaf"); });
        std::shared_ptr<AsyncOperation> op;
        if (async) op = SceneManager::LoadSceneAsync("Hub");
        else SceneManager::LoadScene("Hub");
        // One frame for each leaf plus three to spare, 11 in all, so the test doesn't fix how many
        // loads a frame may finish.
        Frames(3 + kRequests);
        if (op) {
            EXPECT_TRUE(op->isDone());
        }
        ASSERT_FALSE(built.empty());
        EXPECT_EQ(std::count(built.begin(), built.end(), "Hub"), 1);
        EXPECT_EQ(std::count(built.begin(), built.end(), "Leaf"), kRequests);
        EXPECT_EQ(built.front(), "Hub");
        // Additive loads leave the active scene as it was.
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Hub");
    }
}
