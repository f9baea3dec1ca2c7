/*
 * Runs the lifecycle of components and game objects around one list of behaviours sorted by
 * execution order. Waking a component registers it, calls Awake and OnEnable, and queues its
 * Start; the per-frame walks then reach only behaviours that are started and enabled. Callbacks
 * may create, destroy or reparent objects at any point, so state flags are set before a callback
 * runs, handles are checked after it, and the list changes layout only between walks. Destruction
 * is queued by MarkDestroy and carried out by ProcessDestroys, which runs the callbacks before
 * freeing memory.
 */
#include "engine/core/ObjectSystem.h"

#include <algorithm>
#include <exception>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace {
// A count, not a flag, so guards can nest: waking stays suppressed until the outermost one ends.
int g_wakeGuards = 0;
// Lists that objects touch while being destroyed; never freed, so objects that die during static
// destruction still find them.
// Sorted by execution order, then wake order; null entries: removed, compacted per frame.
std::vector<Behaviour*>& g_behaviours = *new std::vector<Behaviour*>();
// Set when Unregister leaves a null entry, and cleared by Compact.
bool g_behavioursHoles = false;
// Behaviours that woke while the list was being walked; placed when the walk ends.
std::vector<Behaviour*>& g_waiting = *new std::vector<Behaviour*>();
int g_dispatchDepth = 0;
// A listIndex_ of 0 or more is a position in g_behaviours, -1 means on no list, and this value
// means held in g_waiting.
constexpr int kWaiting = -2;
std::vector<Ref<Behaviour>>& g_pendingStart = *new std::vector<Ref<Behaviour>>();
std::vector<Ref<Object>>& g_destroyQueue = *new std::vector<Ref<Object>>();

// Calls a lifecycle callback; an exception is logged with the object's name and does not stop
// the frame.
template <class F>
void Guarded(Component* c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " of '" + c->name() + "' failed: " + e.what());
    }
}
}  // namespace

// Marks a walk over the behaviour list: the list keeps its layout until the outermost walk ends.
struct ObjectSystem::DispatchScope {
    DispatchScope() { ++g_dispatchDepth; }
    ~DispatchScope() {
        // The depth must reach zero before placing: Compact does nothing during a walk, and the
        // search in Place would then meet null entries.
        if (--g_dispatchDepth == 0) PlaceWaiting();
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
};

void ObjectSystem::Compact() {
    // Closing gaps during a walk would shift entries under its running index, and some behaviours
    // would be skipped.
    if (!g_behavioursHoles || g_dispatchDepth > 0) return;
    g_behavioursHoles = false;
    std::erase(g_behaviours, nullptr);
    for (size_t i = 0; i < g_behaviours.size(); ++i) g_behaviours[i]->listIndex_ = static_cast<int>(i);
}

void ObjectSystem::Place(Behaviour* b) {
    // Null entries have to go first, because the search below reads the order of each entry it
    // probes.
    Compact();
    // The upper bound keeps wake order among equals: with orders 0, 0, 5, a new 0 goes in at index
    // 2, and only entries from there on are renumbered.
    auto at = std::upper_bound(g_behaviours.begin(), g_behaviours.end(), b->order_,
                               [](int order, const Behaviour* x) { return order < x->order_; });
    const size_t first = static_cast<size_t>(at - g_behaviours.begin());
    g_behaviours.insert(at, b);
    for (size_t i = first; i < g_behaviours.size(); ++i) g_behaviours[i]->listIndex_ = static_cast<int>(i);
}

void ObjectSystem::PlaceWaiting() {
    std::vector<Behaviour*> waiting;
    waiting.swap(g_waiting);
    for (Behaviour* b : waiting) Place(b);
    Compact();
}

ObjectSystem::WakeGuard::WakeGuard() { ++g_wakeGuards; }
ObjectSystem::WakeGuard::~WakeGuard() { --g_wakeGuards; }
bool ObjectSystem::wakeSuppressed() { return g_wakeGuards > 0; }

void ObjectSystem::Register(Behaviour* b) {
    b->order_ = b->executionOrder();
    if (!b->takesStepCallbacks()) return;  // never walked; stays off the list (listIndex_ -1)
    // Inserting during a walk could push the current entry one place on, so that it would be
    // called twice.
    if (g_dispatchDepth > 0) {
        b->listIndex_ = kWaiting;
        g_waiting.push_back(b);
        return;
    }
    Place(b);
}

void ObjectSystem::Unregister(Behaviour* b) {
    if (b->listIndex_ == kWaiting) {
        std::erase(g_waiting, b);
    } else if (b->listIndex_ >= 0) {
        // Slots are renumbered whenever entries move, so the recorded one is exact.
        auto slot = g_behaviours.begin() + b->listIndex_;
        if (slot >= g_behaviours.end() || *slot != b) slot = std::find(g_behaviours.begin(), g_behaviours.end(), b);
        // The entry is nulled, not erased, so a running walk and the other recorded indexes keep
        // their positions.
        if (slot != g_behaviours.end()) {
            *slot = nullptr;
            g_behavioursHoles = true;
        }
    }
    b->listIndex_ = -1;
}

int ObjectSystem::behaviourCount() {
    int n = 0;
    for (Behaviour* b : g_behaviours) n += b ? 1 : 0;
    return n + static_cast<int>(g_waiting.size());
}

// Queues a behaviour's single Start. startQueued_ prevents a second entry when it is disabled and
// enabled again before RunStarts gets to it.
void ObjectSystem::QueueStart(Behaviour* b) {
    if (b->started_ || b->startQueued_) return;
    b->startQueued_ = true;
    g_pendingStart.emplace_back(b);
}

void ObjectSystem::WakeComponent(Component* c) {
    GameObject* go = c->gameObject();
    // These early returns leave awoken_ false, so a component that is inactive, guarded or in a
    // sleeping scene can still be woken by a later call.
    if (c->awoken_ || c->destroyMarked_ || !go || !go->activeInHierarchy()) return;
    if (wakeSuppressed() || !go->scene() || !go->scene()->isAwake()) return;
    // Set before Awake, so a callback that wakes the same subtree again does not run Awake twice.
    c->awoken_ = true;
    Ref<Component> ref(c);
    auto* b = dynamic_cast<Behaviour*>(c);
    if (b) Register(b);
    Guarded(c, "Awake", [c] { c->Awake(); });
    // Awake may destroy the component or deactivate its object. The handle is tested first, since
    // c must not be read once it has expired.
    if (!ref || c->destroyMarked_ || !go->activeInHierarchy()) return;
    if (c->isEnabledFlag() && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        Guarded(c, "OnEnable", [c] { c->OnEnable(); });
        if (ref && b) QueueStart(b);
    }
}

void ObjectSystem::WakeTree(GameObject* root) {
    if (!root || !root->activeInHierarchy()) return;
    Ref<GameObject> self(root);
    // The size is read again on each pass because Awake can add components; one that already woke
    // is passed over by WakeComponent.
    for (size_t i = 0; i < root->components_.size(); ++i) {
        WakeComponent(root->components_[i].get());
        if (!self) return;
    }
    std::vector<Transform*> kids = root->transform()->children();
    // Children are held as handles, because waking one may destroy or move its siblings and change
    // the live child list.
    std::vector<Ref<GameObject>> refs;
    refs.reserve(kids.size());
    for (Transform* k : kids) refs.emplace_back(k->gameObject());
    for (auto& r : refs)
        if (GameObject* g = r.get()) WakeTree(g);
}

void ObjectSystem::RefreshActive(GameObject* root) {
    struct Walk {
        static void Apply(GameObject* go, bool parentActive) {
            bool now = parentActive && go->activeSelf();
            // An unchanged object ends the descent. If a parent turns on but its child's own flag
            // is off, the child's state stays false and nothing beneath it is visited.
            if (now == go->activeInHierarchy_) return;
            go->activeInHierarchy_ = now;
            Ref<GameObject> self(go);
            for (size_t i = 0; i < go->components_.size(); ++i) {
                Component* c = go->components_[i].get();
                if (now) {
                    // A component that never woke needs Awake as well as OnEnable; one that did
                    // wake gets only OnEnable.
                    if (!c->awoken_) {
                        WakeComponent(c);
                    } else if (c->isEnabledFlag() && !c->enabledCalled_ && !c->destroyMarked_) {
                        c->enabledCalled_ = true;
                        Guarded(c, "OnEnable", [c] { c->OnEnable(); });
                        if (auto* b = dynamic_cast<Behaviour*>(c)) QueueStart(b);
                    }
                } else {
                    if (c->enabledCalled_) {
                        c->enabledCalled_ = false;
                        Guarded(c, "OnDisable", [c] { c->OnDisable(); });
                    }
                    // Routines stop on deactivation even if the behaviour was already disabled and
                    // gets no OnDisable.
                    if (auto* b = dynamic_cast<Behaviour*>(c)) RoutineRunner::StopBehaviour(b);
                }
                if (!self) return;
                // A callback may have flipped the object again; the nested call handled it.
                if (go->activeInHierarchy_ != now) return;
            }
            std::vector<Ref<GameObject>> kids;
            for (Transform* k : go->transform()->children()) kids.emplace_back(k->gameObject());
            for (auto& k : kids)
                if (GameObject* g = k.get()) Apply(g, now);
        }
    };
    Transform* p = root->transform()->parent();
    // A root counts as having an active parent, so its own flag alone decides.
    bool parentActive = p ? p->gameObject()->activeInHierarchy() : true;
    Walk::Apply(root, parentActive);
}

// Records the flag even for a behaviour that has not woken, but calls nothing until it has.
// enabledCalled_ pairs the callbacks, so setting the same value twice has no further effect.
void ObjectSystem::EnableBehaviour(Behaviour* b, bool enable) {
    b->enabled_ = enable;
    if (!b->awoken_ || b->destroyMarked_) return;
    if (enable) {
        if (!b->enabledCalled_ && b->gameObject()->activeInHierarchy()) {
            b->enabledCalled_ = true;
            Guarded(b, "OnEnable", [b] { b->OnEnable(); });
            QueueStart(b);
        }
    } else if (b->enabledCalled_) {
        b->enabledCalled_ = false;
        Guarded(b, "OnDisable", [b] { b->OnDisable(); });
    }
}

void ObjectSystem::RunStarts() {
    // A Start may enable more behaviours, whose Starts run in the next round of the same call. The
    // cap stops an endless chain; what remains queued waits for the next call.
    for (int round = 0; round < 64 && !g_pendingStart.empty(); ++round) {
        std::vector<Ref<Behaviour>> batch;
        batch.swap(g_pendingStart);
        for (auto& r : batch) {
            Behaviour* b = r.get();
            if (!b) continue;
            // Cleared before the checks, so a behaviour disabled ahead of its Start can be queued
            // again when it is next enabled.
            b->startQueued_ = false;
            if (b->started_ || !b->enabledCalled_ || b->destroyMarked_) continue;
            b->started_ = true;
            Guarded(b, "Start", [b] { b->Start(); });
        }
    }
}

// Walks the list by index up to its size at the start. The scope keeps that size fixed: behaviours
// woken meanwhile wait outside the list, and removed ones leave nulls that are skipped.
#define RALLY_DISPATCH(METHOD)                                              \
    DispatchScope walking;                                                  \
    const size_t n = g_behaviours.size();                                   \
    for (size_t i = 0; i < n; ++i) {                                        \
        Behaviour* b = g_behaviours[i];                                     \
        if (!b || !b->started_ || !b->enabledCalled_) continue;             \
        Guarded(b, #METHOD, [b] { b->METHOD(); });                          \
    }

void ObjectSystem::FixedUpdate() { RALLY_DISPATCH(FixedUpdate) }
void ObjectSystem::Update() { RALLY_DISPATCH(Update) }
void ObjectSystem::LateUpdate() { RALLY_DISPATCH(LateUpdate) }
#undef RALLY_DISPATCH

// Unlike the per-frame walks, this also reaches enabled behaviours whose Start has not run yet.
void ObjectSystem::SendApplicationPause(bool paused) {
    DispatchScope walking;
    const size_t n = g_behaviours.size();
    for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = g_behaviours[i]; b && b->enabledCalled_) b->OnApplicationPause(paused);
}

void ObjectSystem::SendApplicationFocus(bool focused) {
    DispatchScope walking;
    const size_t n = g_behaviours.size();
    for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = g_behaviours[i]; b && b->enabledCalled_) b->OnApplicationFocus(focused);
}

// Disabled behaviours are told too; being on the list is enough.
void ObjectSystem::SendApplicationQuit() {
    DispatchScope walking;
    const size_t n = g_behaviours.size();
    for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = g_behaviours[i]) b->OnApplicationQuit();
}

std::vector<ObjectSystem::InvokeEntry>& ObjectSystem::invokes() {
    static auto* list = new std::vector<InvokeEntry>();
    return *list;
}

void ObjectSystem::RunInvokes() {
    auto& list = invokes();
    const double now = Time::time();
    // Invokes added by a callback lie beyond this count and wait for the next call.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        if (list[i].dead) continue;
        if (!list[i].owner) {
            // Finished entries are only flagged here, so indexes stay valid until the sweep after
            // the loop.
            list[i].dead = true;
            continue;
        }
        if (now < list[i].due) continue;
        // The next time counts from the due time, not from now, so lateness does not add up: due
        // 1.0 at rate 0.5, run at 1.2, is next due at 1.5. An entry runs at most once per call.
        if (list[i].rate > 0.0f) list[i].due += list[i].rate;
        else list[i].dead = true;
        std::function<void()> fn = list[i].fn;  // the list may grow while fn runs
        Behaviour* b = list[i].owner.get();
        Guarded(b, "Invoke", fn);
    }
    std::erase_if(list, [](const InvokeEntry& e) { return e.dead; });
}

namespace {
// Lists each parent before its children, so reading the result backwards visits children first.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform()->children()) CollectSubtree(c->gameObject(), out);
}
}  // namespace

// Marks and queues the object without running callbacks. A second request returns early, and a
// game object's children are marked only when DestroyNow collects them.
void ObjectSystem::MarkDestroy(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        if (go->destroyMarked_) return;
        go->destroyMarked_ = true;
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (c->destroyMarked_) return;
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Can't destroy a Transform; destroy its game object instead.");
            return;
        }
        c->destroyMarked_ = true;
    }
    g_destroyQueue.emplace_back(obj);
}


namespace {
// OnDisable for everything that was enabled (parents first, routines stop), then OnDestroy,
// children first.
void RunDestroyCallbacks(const std::vector<GameObject*>& tree) {
    // The whole tree is disabled before the first OnDestroy, so no OnDestroy runs while another
    // part is still enabled.
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->components().size(); ++i) {
            Component* c = g->components()[i].get();
            ObjectSystem::DisableForDestroy(c);
        }
    // The test reads k before decrementing it, so three objects are visited as 2, 1, 0 without the
    // unsigned index wrapping.
    for (size_t k = tree.size(); k-- > 0;) {
        GameObject* g = tree[k];
        for (size_t i = 0; i < g->components().size(); ++i) ObjectSystem::FinalDestroy(g->components()[i].get());
    }
}
}  // namespace

void ObjectSystem::DisableForDestroy(Component* c) {
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        Guarded(c, "OnDisable", [c] { c->OnDisable(); });
    }
    if (auto* b = dynamic_cast<Behaviour*>(c)) RoutineRunner::StopBehaviour(b);
}

// Takes a behaviour out of the routines and lists without callbacks. DestroyScene also applies it
// to components already finished, where Unregister finds an index of -1 and does nothing.
void ObjectSystem::FinalDestroyQuiet(Component* c) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        RoutineRunner::StopBehaviour(b);
        Unregister(b);
    }
}

void ObjectSystem::FinalDestroy(Component* c) {
    // A component that never woke gets no OnDestroy, which keeps it paired with Awake.
    if (c->awoken_ && !dynamic_cast<Transform*>(c)) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
    if (auto* b = dynamic_cast<Behaviour*>(c)) Unregister(b);
}

void ObjectSystem::DestroyNow(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        // purge_ is set once the callbacks are over, so a further call made while the subtree is
        // being freed returns here.
        if (go->purge_) return;
        std::vector<GameObject*> tree;
        CollectSubtree(go, tree);
        // Marking the whole subtree first makes a Destroy call on any of it from the callbacks
        // return without queueing.
        for (GameObject* g : tree) g->destroyMarked_ = true;
        RunDestroyCallbacks(tree);
        // Detach the subtree root; the rest goes with it.
        Transform* t = go->transform();
        if (Transform* p = t->parent()) std::erase(p->children_, t);
        else std::erase(go->scene()->roots_, t);
        t->parent_ = nullptr;
        Scene* scene = go->scene();
        // Remove exactly the subtree's objects (others may be marked for the end of the frame).
        for (GameObject* g : tree) g->purge_ = true;
        // Owners are moved out before anything is freed, so destructors run when the scene's list
        // no longer contains these objects.
        std::vector<std::unique_ptr<GameObject>> doomed;
        for (auto& o : scene->objects_)
            if (o->purge_) doomed.push_back(std::move(o));
        std::erase(scene->objects_, nullptr);
        for (GameObject* g : tree) g->transform_->children_.clear();
        doomed.clear();
        return;
    }
    if (auto* c = dynamic_cast<Component*>(obj)) {
        // A transform goes only with its game object.
        if (dynamic_cast<Transform*>(c)) return;
        GameObject* go = c->gameObject();
        c->destroyMarked_ = true;
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            Guarded(c, "OnDisable", [c] { c->OnDisable(); });
        }
        auto* b = dynamic_cast<Behaviour*>(c);
        if (b) RoutineRunner::StopBehaviour(b);
        if (c->awoken_) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
        if (b) Unregister(b);
        auto& comps = go->components_;
        for (size_t i = 0; i < comps.size(); ++i)
            if (comps[i].get() == c) {
                // Ownership moves to a local first, so the component is freed after its entry has
                // left the array.
                std::unique_ptr<Component> doomed = std::move(comps[i]);
                comps.erase(comps.begin() + static_cast<long>(i));
                break;
            }
    }
}

void ObjectSystem::ProcessDestroys() {
    // Objects marked by destroy callbacks go in the next round, up to 16 rounds per call. If a
    // parent and its child were both marked, the child's handle is already null when its turn
    // comes.
    for (int round = 0; round < 16 && !g_destroyQueue.empty(); ++round) {
        std::vector<Ref<Object>> batch;
        batch.swap(g_destroyQueue);
        for (auto& r : batch)
            if (Object* o = r.get()) DestroyNow(o);
    }
    Compact();
}

void ObjectSystem::DestroyScene(Scene* scene) {
    std::vector<GameObject*> all;
    // Roots are collected in order and OnDestroy runs backwards over the result, so the last
    // root's subtree gets it first.
    for (Transform* t : scene->roots_) CollectSubtree(t->gameObject(), all);
    for (GameObject* g : all) g->destroyMarked_ = true;
    RunDestroyCallbacks(all);
    // Callbacks may have created objects in this scene; they go too.
    for (auto& o : scene->objects_) {
        o->destroyMarked_ = true;
        o->purge_ = true;
        for (auto& c : o->components_) FinalDestroyQuiet(c.get());
    }
    for (auto& o : scene->objects_) o->transform_->children_.clear();
    scene->roots_.clear();
    scene->objects_.clear();
    Compact();
}

std::vector<Transform*>& ObjectSystem::RootsOf(GameObject* go) { return go->scene()->roots_; }

// Transfers ownership of a subtree between scenes. The objects keep their addresses, so raw
// pointers to them stay valid; root lists are left to the callers.
void ObjectSystem::MoveSubtree(GameObject* go, Scene* to) {
    Scene* from = go->scene();
    if (from == to) return;
    std::vector<GameObject*> tree;
    CollectSubtree(go, tree);
    for (GameObject* g : tree) {
        auto it = std::find_if(from->objects_.begin(), from->objects_.end(),
                               [g](const std::unique_ptr<GameObject>& o) { return o.get() == g; });
        if (it == from->objects_.end()) continue;
        to->objects_.push_back(std::move(*it));
        from->objects_.erase(it);
        g->scene_ = to;
    }
}

// Relinks the transform, moves its subtree to the new parent's scene if that differs, then updates
// the active state. With a null parent it becomes a root of its current scene.
void ObjectSystem::Reparent(Transform* t, Transform* newParent) {
    GameObject* go = t->gameObject();
    if (Transform* old = t->parent_) std::erase(old->children_, t);
    else std::erase(go->scene()->roots_, t);
    t->parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(t);
        MoveSubtree(go, newParent->gameObject()->scene());
    } else {
        go->scene()->roots_.push_back(t);
    }
    // This must follow the relinking, because the active state is worked out from the new parent.
    RefreshActive(go);
    // An object that was asleep (inactive parent) may now be active in an awake scene.
    if (go->activeInHierarchy()) WakeTree(go);
}

void ObjectSystem::MoveToScene(GameObject* root, Scene* scene) {
    Transform* t = root->transform();
    if (t->parent_) return;
    // The old root list has to be edited before MoveSubtree changes which scene the object
    // reports.
    std::erase(root->scene()->roots_, t);
    MoveSubtree(root, scene);
    scene->roots_.push_back(t);
}
