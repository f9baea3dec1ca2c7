#pragma once
#include <functional>
#include <string>

#include "engine/core/Routine.h"

/// The scene-independent scheduler: routines and delayed calls that survive scene loads.
/// Anything that touches a scene object is bound to that owner and dies with it, so no
/// callback ever runs on a destroyed object. Delays are scaled seconds.
class Timing {
public:
    /// Runs a routine (to its first suspension at once); killed when `owner` is destroyed.
    static Coroutine RunCoroutine(Routine routine, const Object* owner = nullptr, const std::string& tag = {});
    static Coroutine RunCoroutine(Routine routine, const std::string& tag) {
        return RunCoroutine(std::move(routine), nullptr, tag);
    }
    /// Calls fn after `delay` scaled seconds unless `owner` (when given) is gone by then.
    static Coroutine CallDelayed(float delay, std::function<void()> fn, const Object* owner = nullptr);
    /// The same on unscaled time (runs while the game is paused).
    static Coroutine CallDelayedRealtime(float delay, std::function<void()> fn, const Object* owner = nullptr);
    /// Kills one routine; returns whether it was running.
    static bool KillCoroutines(const Coroutine& handle);
    /// Kills every routine with the tag; returns how many.
    static int KillCoroutines(const std::string& tag);
    static bool IsRunning(const Coroutine& handle) { return handle.isRunning(); }
};
