#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

/// A component with an enabled flag and per-frame callbacks, routines and delayed invokes.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    /// Enabling calls OnEnable (when active in the hierarchy), disabling calls OnDisable.
    void setEnabled(bool e);
    bool isEnabledFlag() const override { return enabled_; }
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    /// Step order of this behaviour's type: lower runs first in FixedUpdate, Update and
    /// LateUpdate; equal orders run in wake order. Read once, when the behaviour wakes.
    virtual int executionOrder() const { return 0; }
    /// Whether the frame loop walks this behaviour for its step callbacks (FixedUpdate, Update,
    /// LateUpdate) and the application events. A type that overrides none of them (a collider)
    /// says no, so a scene of thousands of them costs the loop nothing. Read once, at wake.
    virtual bool takesStepCallbacks() const { return true; }

    /// Runs the routine synchronously to its first suspension, then once per frame as it asks.
    /// Stops when the object is deactivated or destroyed. Refused (returns a done handle and logs)
    /// when the object is inactive.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& c);
    void StopAllCoroutines();

    /// Calls fn after delay scaled seconds (and then every `rate` seconds when repeating).
    /// Invokes survive disabling and deactivation and die with the behaviour.
    void Invoke(const std::string& name, float delay, std::function<void()> fn);
    template <class C>
    void Invoke(const std::string& name, float delay, void (C::*method)()) {
        C* self = static_cast<C*>(this);
        Invoke(name, delay, [self, method] { (self->*method)(); });
    }
    void InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn);
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& name) const;

protected:
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}

private:
    friend class ObjectSystem;
    bool enabled_ = true;
    bool started_ = false;
    bool startQueued_ = false;
    int listIndex_ = -1;  // slot in ObjectSystem's behaviour list (-2: waiting to be placed)
    int order_ = 0;       // executionOrder() taken at wake
};
