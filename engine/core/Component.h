#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class GameObject;
class Transform;

/// Something attached to a game object. Components receive Awake, OnEnable, OnDisable and
/// OnDestroy; behaviours (Behaviour.h) add the per-frame callbacks.
///
/// Lifecycle (dispatched from ObjectSystem only):
///  - Awake: once, when the object first becomes active in the hierarchy (at creation, when its
///    scene finishes loading, or after an Instantiate builder finishes); then OnEnable if enabled.
///  - Start (behaviours): before the first FixedUpdate/Update, after every Awake of the same frame.
///  - Per frame: input poll, FixedUpdate rounds each followed by the physics step and contact
///    callbacks, Update, invokes, routines, LateUpdate, render, end-of-frame waits, destroys.
///  - Step order: FixedUpdate, Update and LateUpdate visit behaviours by their type's
///    Behaviour::executionOrder() (lower first, default 0); equal orders keep wake order
///    (creation order; hierarchy order for a loaded scene). A behaviour that must step before
///    or after another declares it there instead of relying on which was created first.
///    Behaviours that wake during a pass join the list after it and are visited from the next
///    pass on.
///  - SetActive(false) calls OnDisable on the subtree's enabled behaviours at once and stops their
///    routines; SetActive(true) wakes what never woke, then calls OnEnable.
///  - Destroy: at the end of the frame, OnDisable (if enabled) on the subtree parents first, then
///    OnDestroy children first.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    /// The object's transform (null before the component is attached).
    Transform* transform() const { return transform_; }
    const std::string& name() const override;
    void setName(const std::string& n) override;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    /// True when Awake has run.
    bool awoken() const { return awoken_; }
    /// True once Destroy was called on the component or its object.
    bool isDestroying() const;
    /// Components without an enabled flag count as enabled.
    virtual bool isEnabledFlag() const { return true; }

protected:
    Component() = default;
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class ObjectSystem;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, kept here: asked for on every frame
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyMarked_ = false;
};
