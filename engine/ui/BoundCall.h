#pragma once
#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

/// A callback bound to a component method (skipped once the component is gone or disabled
/// objects do not matter: only the target's existence is checked) or to a free function.
/// Widgets keep lists of these (a button's onClick, a tween's onFinished).
class BoundCall {
public:
    BoundCall() = default;
    /// A free callback (no target; always valid while set).
    BoundCall(std::function<void()> fn);
    template <class C>
    BoundCall(C* target, void (C::*method)()) {
        static_assert(sizeof(method) <= sizeof(key_), "member pointer too large");
        target_ = target;
        std::memcpy(key_, &method, sizeof(method));
        keySize_ = sizeof(method);
        fn_ = [target, method] { (target->*method)(); };
    }

    /// Removed from its list after it runs once.
    bool oneShot = false;
    /// Set and, for a bound delegate, its target still exists.
    bool isValid() const;
    /// Runs the callback when valid; false when it could not.
    bool Execute() const;
    /// The component the delegate is bound to (null for a free callback or a destroyed target).
    Object* target() const { return target_.get(); }
    /// Same target and method; a free callback equals only its own copies.
    bool operator==(const BoundCall& o) const;

    /// Runs every valid delegate of a snapshot of the list in order; one-shots are removed.
    static void Execute(std::vector<BoundCall>& list);
    /// Clears the list and adds del.
    static void Set(std::vector<BoundCall>& list, BoundCall del);
    /// Appends unless an equal delegate is already there.
    static void Add(std::vector<BoundCall>& list, BoundCall del, bool oneShot = false);
    /// Removes the first equal delegate; true when found.
    static bool Remove(std::vector<BoundCall>& list, const BoundCall& del);
    /// True when the list holds at least one valid delegate.
    static bool IsValid(const std::vector<BoundCall>& list);

private:
    Ref<Object> target_;
    unsigned char key_[2 * sizeof(void*)] = {};
    size_t keySize_ = 0;
    unsigned long long serial_ = 0;  // identity of a free callback
    std::function<void()> fn_;
};
