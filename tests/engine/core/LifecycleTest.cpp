/*
 * Pins down the order in which behaviours receive their callbacks, from waking to destruction.
 * Recorders append the object's name and the callback to one shared log; the tests create, toggle
 * or destroy objects, step frames, and compare the log with the expected entries. Taking the log
 * empties it, so a check covers what happened since the take before it, and a bare take throws
 * away setup noise. Handles, prefabs, lookup by tag or path, and declared step order are tested as
 * well.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectSystem.h"
#include "engine/core/Prefab.h"
#include "tests/engine/core/EngineFixture.h"

namespace {
std::vector<std::string> g_log;

// Records every callback it receives, tagged with its object's name.
class Recorder : public Behaviour {
public:
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void FixedUpdate() override { Note("fixed"); }
    void Update() override { Note("update"); }
    void LateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    // The name is read when the callback runs, so a renamed clone logs under its new name.
    void Note(const char* what) { g_log.push_back(name() + ":" + what); }
};

// A recorder that declares its step order.
template <int Order>
class OrderedRecorder : public Recorder {
public:
    // Lower values step first; equal values fall back to creation order.
    int executionOrder() const override { return Order; }
};

// Creates a recorder of lower order during its first Update.
class Spawner : public Recorder {
public:
    void Update() override {
        Recorder::Update();
        // Adds to the step list while that list is being walked, with an order that belongs in
        // front of the walker.
        if (!spawned_) GameObject::Create("spawned")->AddComponent<OrderedRecorder<-5>>();
        spawned_ = true;
    }

private:
    bool spawned_ = false;
};

class LifecycleTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_log.clear();
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(g_log);
        return out;
    }
};
using V = std::vector<std::string>;
}  // namespace

TEST_F(LifecycleTest, FullOrderOverOneFrameAndDestroy) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (V{"a:awake", "a:enable"}));
    Frames(1);
    // Start is held back until the first frame and comes before that frame's fixed step.
    EXPECT_EQ(Take(), (V{"a:start", "a:fixed", "a:update", "a:late"}));
    Object::Destroy(go);
    EXPECT_TRUE(Take().empty()) << "destroy is deferred to the end of the frame";
    Frames(1);
    // The doomed object still gets its full round of step callbacks, and is disabled and destroyed
    // after the late pass.
    EXPECT_EQ(Take(), (V{"a:fixed", "a:update", "a:late", "a:disable", "a:destroy"}));
}

TEST_F(LifecycleTest, StartRunsAfterEveryAwakeOfTheFrame) {
    GameObject::Create("a")->AddComponent<Recorder>();
    GameObject::Create("b")->AddComponent<Recorder>();
    Frames(1);
    V log = Take();
    // Stops here if the log is short, since begin() + 6 past the end would be undefined behaviour.
    ASSERT_GE(log.size(), 6u);
    EXPECT_EQ((V{log.begin(), log.begin() + 6}), (V{"a:awake", "a:enable", "b:awake", "b:enable", "a:start", "b:start"}));
}

TEST_F(LifecycleTest, DeactivationAndReactivationMidFrame) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent->transform());
    child->AddComponent<Recorder>();
    Frames(1);
    Take();
    parent->SetActive(false);
    EXPECT_EQ(Take(), (V{"c:disable"})) << "OnDisable runs at once for the subtree";
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    Frames(1);
    EXPECT_TRUE(Take().empty()) << "an inactive object gets no callbacks";
    // Already inactive, so this call logs nothing; the three changes after it give the three
    // entries below.
    parent->SetActive(false);
    parent->SetActive(true);
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(Take(), (V{"c:enable", "c:disable", "c:enable"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    // Adding a component to an inactive object postpones even Awake.
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (V{"a:awake", "a:enable"}));
}

TEST_F(LifecycleTest, DisableAndEnableInOneFrameCallsBoth) {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    Frames(1);
    Take();
    // Both calls are reported although the state ends where it began; they aren't merged at the
    // end of the frame.
    r->setEnabled(false);
    r->setEnabled(true);
    EXPECT_EQ(Take(), (V{"a:disable", "a:enable"}));
    Frames(1);
    V log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:start"), 0) << "Start runs once per lifetime";
}

TEST_F(LifecycleTest, HandleReadsNullAfterDestruction) {
    GameObject* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    Ref<Recorder> comp(go->AddComponent<Recorder>());
    Object::Destroy(go);
    EXPECT_TRUE(ref) << "a destroyed object answers until the end of the frame";
    EXPECT_TRUE(ref->isDestroying());
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    // The slot is reused by the next object, but the old handle must not see it.
    GameObject* other = GameObject::Create("b");
    EXPECT_FALSE(ref);
    EXPECT_EQ(Ref<GameObject>(other).get(), other);
}

TEST_F(LifecycleTest, DestroyImmediateRemovesSubtreeNow) {
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c", p->transform());
    GameObject* g = GameObject::Create("g", c->transform());
    for (GameObject* o : {p, c, g}) o->AddComponent<Recorder>();
    Ref<GameObject> cref(c);
    Take();
    Object::DestroyImmediate(p);
    EXPECT_EQ(Take(), (V{"p:disable", "c:disable", "g:disable", "g:destroy", "c:destroy", "p:destroy"}))
        << "OnDisable parents first, OnDestroy children first";
    // No frame has run, so the handle and the lookup must both change at once.
    EXPECT_FALSE(cref);
    EXPECT_EQ(GameObject::Find("c"), nullptr);
}

TEST_F(LifecycleTest, DeferredDestroyOfHierarchyRunsChildrenFirst) {
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c", p->transform());
    for (GameObject* o : {p, c}) o->AddComponent<Recorder>();
    Frames(1);
    Take();
    Object::Destroy(p);
    Frames(1);
    V log = Take();
    ASSERT_GE(log.size(), 4u);
    // The frame first logs the step callbacks of both objects, so the teardown is the last four
    // entries.
    EXPECT_EQ((V{log.end() - 4, log.end()}), (V{"p:disable", "c:disable", "c:destroy", "p:destroy"}));
}

TEST_F(LifecycleTest, PrefabWakesAfterItsBuilderFinished) {
    // The builder adds its components before it logs "built". Were they woken on being added,
    // their entries would come first.
    const Prefab* prefab = Prefab::Register("Thing", [](GameObject& root) {
        root.AddComponent<Recorder>();
        GameObject::Create("kid", root.transform())->AddComponent<Recorder>();
        g_log.push_back("built");
    });
    GameObject* go = Instantiate(prefab);
    // The root is renamed before it wakes, as its log entries show; the child keeps its plain
    // name.
    EXPECT_EQ(go->name(), "Thing(Clone)");
    EXPECT_EQ(Take(), (V{"built", "Thing(Clone):awake", "Thing(Clone):enable", "kid:awake", "kid:enable"}));
    EXPECT_EQ(go->transform()->Find("kid")->gameObject()->name(), "kid");
}

TEST_F(LifecycleTest, TagsLayersAndFind) {
    GameObject* a = GameObject::Create("Car");
    a->setTag("Player");
    a->setLayer(8);
    GameObject* b = GameObject::Create("Wheel", a->transform());
    EXPECT_EQ(GameObject::FindWithTag("Player"), a);
    EXPECT_EQ(GameObject::Find("Car/Wheel"), b);
    a->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr) << "Find sees only active objects";
    EXPECT_EQ(a->GetComponentInChildren<Transform>(true), a->transform());
}

TEST_F(LifecycleTest, StepCallbacksFollowDeclaredOrderThenCreationOrder) {
    // Creation order differs from step order: 10, default, -10, default. The two defaults tie, so
    // first0 must stay ahead of second0.
    GameObject::Create("late")->AddComponent<OrderedRecorder<10>>();
    GameObject::Create("first0")->AddComponent<Recorder>();
    GameObject::Create("early")->AddComponent<OrderedRecorder<-10>>();
    GameObject::Create("second0")->AddComponent<Recorder>();
    Frames(1);
    // The first frame also holds the wake and start entries; the second is pure stepping.
    Take();
    Frames(1);
    // A pass finishes for the whole list before the next pass starts, so the entries go phase by
    // phase.
    const V expected{"early:fixed",  "first0:fixed",  "second0:fixed",  "late:fixed",
                     "early:update", "first0:update", "second0:update", "late:update",
                     "early:late",   "first0:late",   "second0:late",   "late:late"};
    EXPECT_EQ(Take(), expected);
}

// A behaviour that declares no step callbacks still wakes, enables, starts and dies, but the frame
// loop never walks it.
class QuietRecorder : public Recorder {
public:
    bool takesStepCallbacks() const override { return false; }
};

TEST_F(LifecycleTest, BehaviourWithoutStepCallbacksIsNeverWalked) {
    GameObject* quiet = GameObject::Create("quiet");
    quiet->AddComponent<QuietRecorder>();
    GameObject::Create("loud")->AddComponent<Recorder>();
    // Taken before the first frame, so the loud recorder must be listed as soon as it is awake.
    const int walked = ObjectSystem::behaviourCount();
    Frames(2);
    quiet->SetActive(false);
    quiet->SetActive(true);
    Object::DestroyImmediate(quiet);
    const V log = Take();
    for (const char* step : {"quiet:fixed", "quiet:update", "quiet:late"})
        EXPECT_EQ(std::count(log.begin(), log.end(), step), 0) << step;
    // Enable and disable each occur twice here, once through the toggle and once through creation
    // or destruction, hence "at least one".
    for (const char* event : {"quiet:awake", "quiet:enable", "quiet:start", "quiet:disable", "quiet:destroy"})
        EXPECT_GE(std::count(log.begin(), log.end(), event), 1) << event;
    EXPECT_GE(std::count(log.begin(), log.end(), "loud:update"), 2);
    EXPECT_EQ(walked, 1) << "only the loud recorder is on the frame loop's list";
}

TEST_F(LifecycleTest, OrderHoldsForBehavioursCreatedDuringAPassAndAfterDestroys) {
    GameObject* doomed = GameObject::Create("doomed");
    doomed->AddComponent<Recorder>();
    GameObject::Create("spawner")->AddComponent<Spawner>();
    GameObject::Create("tail")->AddComponent<OrderedRecorder<5>>();
    Frames(1);  // the spawner creates an order -5 recorder in its Update
    V first = Take();
    // An insert ahead of the current position would shift the list under the walker: a behaviour
    // could then be called twice or be skipped.
    for (const char* once : {"doomed:update", "spawner:update", "tail:update", "tail:late"})
        EXPECT_EQ(std::count(first.begin(), first.end(), once), 1) << once << ": the pass in progress is not disturbed";
    // The step order is now spawned, doomed, spawner, tail; the removal must keep the other three
    // in order.
    Object::DestroyImmediate(doomed);
    Take();
    Frames(1);
    // The spawned recorder missed the start phase of the frame it was made in, so its Start opens
    // this one.
    EXPECT_EQ(Take(), (V{"spawned:start", "spawned:fixed", "spawner:fixed", "tail:fixed", "spawned:update", "spawner:update",
                         "tail:update", "spawned:late", "spawner:late", "tail:late"}));
}
