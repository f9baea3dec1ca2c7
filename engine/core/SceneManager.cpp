/*
 * Keeps a registry of named scene builders, the scenes built from them and a queue of load and
 * unload requests. LoadScene, LoadSceneAsync and UnloadScene only queue; ProcessLoads later works
 * on the front request, so scenes do not change under the caller. A load goes through BuildScene,
 * which fills a sleeping scene, and then Activate, which retires old scenes for a Single load,
 * wakes the new roots and raises sceneLoaded. LoadSceneImmediate does both steps on the spot. A
 * persistent scene, made on first use, survives Single loads and holds objects moved there by
 * DontDestroyOnLoad.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectSystem.h"
#include "engine/core/Time.h"

namespace {
struct Registered {
    std::string name;
    int index;
    SceneManager::Builder builder;
};
// The scenes vector owns every scene; active, building and persistent only point into it and must
// be cleared or replaced when their scene is erased.
struct State {
    std::vector<Registered> registry;
    std::vector<std::unique_ptr<Scene>> scenes;  // loaded scenes and the one being built
    Scene* active = nullptr;
    Scene* building = nullptr;
    Scene* persistent = nullptr;
    int nextHandle = 1;
};
State& S() {
    static State s;
    return s;
}
// The result points into the registry vector, so it holds only until the registry is changed.
const Registered* FindByName(const std::string& name) {
    for (auto& r : S().registry)
        if (r.name == name) return &r;
    return nullptr;
}
const Registered* FindByIndex(int index) {
    for (auto& r : S().registry)
        if (r.index == index) return &r;
    return nullptr;
}
Scene* NewScene() {
    auto scene = std::make_unique<Scene>();
    Scene* raw = scene.get();
    S().scenes.push_back(std::move(scene));
    return raw;
}
}  // namespace

// One queued request. With an op, stage goes from 0 (queued) to 1 (announced) to 2 (built,
// awaiting activation), and built carries the scene between calls.
struct SceneManager::Pending {
    std::string name;
    int index;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;  // null for a load that completes in one step
    int stage = 0;
    Scene* built = nullptr;
    bool unload = false;
};

namespace {
std::vector<SceneManager::Pending>& PendingLoads();
}

// Scene's fields are private; this helper has friend access through SceneManager.
Scene* SceneManager::BuildScene(const std::string& name, int buildIndex) {
    State& s = S();
    Scene* scene = NewScene();
    scene->name_ = name;
    scene->buildIndex_ = buildIndex;
    scene->handle_ = s.nextHandle++;
    scene->loaded_ = false;
    scene->awake_ = false;
    const Registered* r = FindByName(name);
    // Saved and restored so that a build started inside another builder hands creation back to the
    // outer scene.
    Scene* previous = s.building;
    s.building = scene;
    try {
        // During this call CreationScene returns the new scene. If the builder throws a
        // std::exception, the error is logged and the partly filled scene is still returned; a
        // name with no builder gives an empty one.
        if (r && r->builder) r->builder(*scene);
    } catch (const std::exception& e) {
        Log::Error("building scene '" + name + "' failed: " + e.what());
    }
    s.building = previous;
    return scene;
}

void SceneManager::Activate(Scene* scene, LoadSceneMode mode) {
    State& s = S();
    if (mode == LoadSceneMode::Single) {
        // Old scenes are collected first, so destroying them cannot disturb the loop if it changes
        // the scene list. The persistent scene and any scene still being built are spared.
        std::vector<Scene*> old;
        for (auto& sc : s.scenes)
            if (sc.get() != scene && sc.get() != s.persistent && sc.get() != s.building) old.push_back(sc.get());
        for (Scene* o : old) {
            ObjectSystem::DestroyScene(o);
            o->loaded_ = false;
        }
        // Erased only after DestroyScene, which needs the Scene to exist.
        std::erase_if(s.scenes, [&](const std::unique_ptr<Scene>& sc) {
            return std::find(old.begin(), old.end(), sc.get()) != old.end();
        });
        s.active = scene;
        Time::state().levelLoadTime = Time::state().time;
        // So a race plays the same however many frames the menus before it took.
        Engine::Get().ResetFixedStepPhase();
    } else if (!s.active) {
        s.active = scene;
    }
    // Set before waking, so objects created by waking code find an awake scene and wake at once.
    scene->loaded_ = true;
    scene->awake_ = true;
    // Weak handles on a copied list: waking one root may destroy another or change the root order,
    // and a destroyed root then reads as null and is skipped.
    std::vector<Ref<GameObject>> roots;
    for (Transform* t : scene->roots_) roots.emplace_back(t->gameObject());
    for (auto& r : roots)
        if (GameObject* g = r.get()) ObjectSystem::WakeTree(g);
    // Raised last, so listeners see a scene whose roots have been woken.
    sceneLoaded().Raise(scene, mode);
}

namespace {
std::vector<SceneManager::Pending>& PendingLoads() {
    static std::vector<SceneManager::Pending> list;
    return list;
}
}  // namespace

// Registering a known name replaces its builder and keeps its index unless a non-negative one is
// given.
void SceneManager::Register(const std::string& name, int buildIndex, Builder builder) {
    auto& reg = S().registry;
    for (auto& r : reg)
        if (r.name == name) {
            r.builder = std::move(builder);
            if (buildIndex >= 0) r.index = buildIndex;
            return;
        }
    // A negative index asks for the next free one above the highest: with 0 and 3 taken it becomes
    // 4, and an empty registry gives 0.
    if (buildIndex < 0) {
        buildIndex = 0;
        for (auto& r : reg) buildIndex = std::max(buildIndex, r.index + 1);
    }
    reg.push_back({name, buildIndex, std::move(builder)});
}

bool SceneManager::Exists(const std::string& name) { return FindByName(name) != nullptr; }

int SceneManager::BuildIndexOf(const std::string& name) {
    const Registered* r = FindByName(name);
    return r ? r->index : -1;
}

std::string SceneManager::NameOf(int buildIndex) {
    const Registered* r = FindByIndex(buildIndex);
    return r ? r->name : std::string();
}

std::vector<std::string> SceneManager::RegisteredNames() {
    std::vector<std::string> out;
    for (auto& r : S().registry) out.push_back(r.name);
    return out;
}

void SceneManager::ClearRegistry() { S().registry.clear(); }

// True means the request was queued, not that the scene is loaded. The null op selects the
// one-step path in ProcessLoads.
bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    const Registered* r = FindByName(name);
    if (!r) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered.");
        return false;
    }
    PendingLoads().push_back({r->name, r->index, mode, nullptr});
    return true;
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    const Registered* r = FindByIndex(buildIndex);
    if (!r) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded.");
        return false;
    }
    return LoadScene(r->name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    const Registered* r = FindByName(name);
    if (!r) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered.");
        return nullptr;
    }
    // Shared with the queue entry, so the caller can follow progress and hold back activation
    // through allowSceneActivation.
    auto op = std::make_shared<AsyncOperation>();
    PendingLoads().push_back({r->name, r->index, mode, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const Registered* r = FindByIndex(buildIndex);
    if (!r) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded.");
        return nullptr;
    }
    return LoadSceneAsync(r->name, mode);
}

bool SceneManager::UnloadScene(const std::string& name) {
    Scene* s = GetSceneByName(name);
    if (!s || s == S().persistent) return false;
    // The mode is a filler: ProcessLoads tests unload first and does not read it.
    Pending p{name, s->buildIndex(), LoadSceneMode::Additive, nullptr};
    p.unload = true;
    PendingLoads().push_back(std::move(p));
    return true;
}

// Bypasses the queue. With Single, the previous scenes are already destroyed when this returns.
Scene* SceneManager::LoadSceneImmediate(const std::string& name, LoadSceneMode mode) {
    const Registered* r = FindByName(name);
    if (!r) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered.");
        return nullptr;
    }
    Scene* scene = BuildScene(r->name, r->index);
    Activate(scene, mode);
    return scene;
}

// Makes an empty scene that is loaded and awake from the start, with no builder and no sceneLoaded
// event. It becomes active only if no scene is.
Scene* SceneManager::CreateScene(const std::string& name) {
    Scene* scene = NewScene();
    scene->name_ = name;
    scene->handle_ = S().nextHandle++;
    scene->loaded_ = true;
    scene->awake_ = true;
    if (!S().active) S().active = scene;
    return scene;
}

void SceneManager::ProcessLoads() {
    auto& list = PendingLoads();
    if (list.empty()) return;
    // One load advances at a time, in request order.
    Pending& p = list.front();
    if (p.unload) {
        // Looked up again by name, since the scene may have gone since the request; then the
        // request is simply dropped.
        Scene* s = GetSceneByName(p.name);
        Pending done = std::move(p);
        list.erase(list.begin());
        if (s) {
            ObjectSystem::DestroyScene(s);
            s->loaded_ = false;
            if (S().active == s) S().active = nullptr;
            std::erase_if(S().scenes, [s](const std::unique_ptr<Scene>& sc) { return sc.get() == s; });
            // The first remaining scene other than the persistent one takes over as active.
            if (!S().active)
                for (auto& sc : S().scenes)
                    if (sc.get() != S().persistent) { S().active = sc.get(); break; }
        }
        return;
    }
    if (!p.op) {
        // The entry is moved out and erased first, because building and waking may queue more
        // loads and invalidate p.
        Pending done = std::move(p);
        list.erase(list.begin());
        Activate(BuildScene(done.name, done.index), done.mode);
        return;
    }
    // An asynchronous load needs at least three calls: report 0.1, build and report 0.9, then
    // activate. While activation is held back it stays at the front, so later requests wait too.
    switch (p.stage) {
        case 0:
            p.op->progress_ = 0.1f;
            p.stage = 1;
            break;
        case 1: {
            // The builder may request more loads, which can move the list: re-fetch the entry.
            Scene* built = BuildScene(p.name, p.index);
            Pending& q = list.front();
            q.built = built;
            q.op->progress_ = 0.9f;
            q.stage = 2;
            break;
        }
        default:
            if (p.op->allowSceneActivation) {
                Pending done = std::move(p);
                list.erase(list.begin());
                Activate(done.built, done.mode);
                // Completion is published after Activate, so a waiter that sees it finds the scene
                // awake.
                done.op->progress_ = 1.0f;
                done.op->done_ = true;
            }
            break;
    }
}

// Drops queued requests and destroys every scene, the persistent one included. The registry stays,
// so scenes can be loaded again.
void SceneManager::UnloadAll() {
    State& s = S();
    PendingLoads().clear();
    for (auto& sc : s.scenes) ObjectSystem::DestroyScene(sc.get());
    s.scenes.clear();
    s.active = nullptr;
    s.building = nullptr;
    s.persistent = nullptr;
}

Scene* SceneManager::GetActiveScene() {
    State& s = S();
    // CreateScene makes the new scene active when there is none, so the result is not null.
    if (!s.active) CreateScene("Untitled");
    return s.active;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded() || scene == S().persistent) return false;
    S().active = scene;
    return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    // Scenes still being built are skipped; with duplicate names the earliest in the list wins.
    for (auto& sc : S().scenes)
        if (sc->loaded_ && sc->name_ == name) return sc.get();
    return nullptr;
}

// Includes the persistent scene, unlike sceneCount and GetSceneAt.
std::vector<Scene*> SceneManager::LoadedScenes() {
    std::vector<Scene*> out;
    for (auto& sc : S().scenes)
        if (sc->loaded_) out.push_back(sc.get());
    return out;
}

int SceneManager::sceneCount() {
    int n = 0;
    for (auto& sc : S().scenes)
        if (sc->loaded_ && sc.get() != S().persistent) ++n;
    return n;
}

Scene* SceneManager::GetSceneAt(int i) {
    for (auto& sc : S().scenes)
        if (sc->loaded_ && sc.get() != S().persistent && i-- == 0) return sc.get();
    return nullptr;
}

// While a builder runs, new objects belong to the scene being built, not to the active one.
Scene* SceneManager::CreationScene() {
    if (S().building) return S().building;
    return GetActiveScene();
}

Scene* SceneManager::persistentScene() {
    State& s = S();
    if (!s.persistent) {
        Scene* scene = NewScene();
        scene->name_ = "DontDestroyOnLoad";
        scene->handle_ = s.nextHandle++;
        scene->loaded_ = true;
        scene->awake_ = true;
        s.persistent = scene;
    }
    return s.persistent;
}

void SceneManager::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // The whole tree moves, so passing a child also carries its root and siblings along.
    GameObject* root = go->transform()->root()->gameObject();
    if (root != go) Log::Warning("DontDestroyOnLoad only works for root objects; moving the root of '" + go->name() + "'.");
    ObjectSystem::MoveToScene(root, persistentScene());
}

Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() {
    static Event<Scene*, LoadSceneMode> e;
    return e;
}
