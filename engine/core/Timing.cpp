/*
 * Wraps plain callbacks in routines that wait once and then call, and passes routines to
 * RoutineRunner to start and stop. Both delayed calls go through RunCoroutine, which records owner
 * and tag.
 */
#include "engine/core/Timing.h"

#include "engine/core/Object.h"
#include "engine/core/RoutineRunner.h"

namespace {
// Parameters are by value so they live in the coroutine frame; a reference could dangle by the
// time the wait ends.
Routine Delayed(float delay, std::function<void()> fn) {
    co_await WaitForSeconds{delay};
    fn();
}
Routine DelayedRealtime(float delay, std::function<void()> fn) {
    co_await WaitForSecondsRealtime{delay};
    fn();
}
}  // namespace

Coroutine Timing::RunCoroutine(Routine routine, const Object* owner, const std::string& tag) {
    RoutineContext ctx;
    if (owner) {
        // Stores slot and generation, not the pointer, so the context holds no address that could
        // outlive the owner.
        ctx.ownerSlot = owner->handleSlot();
        ctx.ownerGen = owner->handleGeneration();
    }
    ctx.tag = tag;
    return RoutineRunner::Start(std::move(routine), std::move(ctx));
}

Coroutine Timing::CallDelayed(float delay, std::function<void()> fn, const Object* owner) {
    return RunCoroutine(Delayed(delay, std::move(fn)), owner);
}

Coroutine Timing::CallDelayedRealtime(float delay, std::function<void()> fn, const Object* owner) {
    return RunCoroutine(DelayedRealtime(delay, std::move(fn)), owner);
}

bool Timing::KillCoroutines(const Coroutine& handle) { return RoutineRunner::Stop(handle); }

int Timing::KillCoroutines(const std::string& tag) { return RoutineRunner::StopTag(tag); }
