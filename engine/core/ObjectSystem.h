#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

class Behaviour;
class Component;
class GameObject;
class Scene;
class Transform;

/// Dispatches the object lifecycle from one place: wakes, starts, per-frame callbacks, invokes
/// and deferred destruction. Internal to the engine (the frame loop and scene manager drive it).
class ObjectSystem {
public:
    /// While alive, new components do not wake (Instantiate builders); the outermost guard wakes
    /// nothing itself: the caller wakes the built subtree.
    struct WakeGuard {
        WakeGuard();
        ~WakeGuard();
    };
    static bool wakeSuppressed();

    /// Wakes (Awake, then OnEnable) every component of the subtree that never woke, in
    /// hierarchy order, for objects active in the hierarchy.
    static void WakeTree(GameObject* root);
    static void WakeComponent(Component* c);
    /// Applies an active-in-hierarchy change to a subtree (OnEnable / OnDisable).
    static void RefreshActive(GameObject* root);
    static void EnableBehaviour(Behaviour* b, bool enable);

    static void RunStarts();
    static void FixedUpdate();
    static void Update();
    static void LateUpdate();
    static void RunInvokes();
    /// Destroys everything marked this frame.
    static void ProcessDestroys();
    static void SendApplicationPause(bool paused);
    static void SendApplicationFocus(bool focused);
    static void SendApplicationQuit();

    static void MarkDestroy(Object* obj);
    static void DestroyNow(Object* obj);
    static void DestroyScene(Scene* scene);
    static void DisableForDestroy(Component* c);
    static void FinalDestroy(Component* c);
    static void FinalDestroyQuiet(Component* c);

    static void Reparent(Transform* t, Transform* newParent);
    static std::vector<Transform*>& RootsOf(GameObject* go);
    /// Moves a root object (and its subtree) to another scene.
    static void MoveToScene(GameObject* root, Scene* scene);

    struct InvokeEntry {
        Ref<Behaviour> owner;
        std::string name;
        double due = 0;
        float rate = -1;
        std::function<void()> fn;
        bool dead = false;
    };
    static std::vector<InvokeEntry>& invokes();
    static int behaviourCount();

private:
    friend class Behaviour;
    struct DispatchScope;
    static void Register(Behaviour* b);
    static void Unregister(Behaviour* b);
    /// Inserts a behaviour into the dispatch list after every one of lower or equal order.
    static void Place(Behaviour* b);
    static void PlaceWaiting();
    static void Compact();
    static void QueueStart(Behaviour* b);
    static void MoveSubtree(GameObject* go, Scene* to);
};
