/*
 * Holds delayed callbacks in a map keyed by due time and sequence number, so iterating from the
 * front gives delivery order. Post adds an entry and hooks the queue into the engine if needed;
 * the PreUpdate hook then calls Poll each frame. The Shutdown hook empties the queue and unhooks
 * it, so a later Post hooks in again.
 */
#include "engine/platform/CallbackQueue.h"

#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

CallbackQueue::~CallbackQueue() { Unhook(); }

double CallbackQueue::Now() { return Engine::Get().clock().Now(); }

void CallbackQueue::Post(double delay, std::function<void()> fn) {
    EnsureHooked();
    entries_.emplace(std::make_pair(Now() + (delay > 0 ? delay : 0), nextSeq_++), std::move(fn));
}

void CallbackQueue::Poll() {
    const double now = Now();
    const uint64_t seqLimit = nextSeq_;
    for (auto it = entries_.begin(); it != entries_.end() && it->first.first <= now;) {
        if (it->first.second >= seqLimit) {
            ++it;
            continue;
        }
        // Moved out and erased before the call, so a callback that clears the queue cannot destroy
        // the function being run.
        std::function<void()> fn = std::move(it->second);
        entries_.erase(it);
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("simulated service callback failed: ") + e.what());
        }
        // The callback may have queued or cleared entries: look again from the front.
        it = entries_.begin();
    }
}

void CallbackQueue::EnsureHooked() {
    if (pollHook_) return;
    Engine& engine = Engine::Get();
    pollHook_ = engine.AddHook(EnginePhase::PreUpdate, [this] { Poll(); });
    shutdownHook_ = engine.AddHook(EnginePhase::Shutdown, [this] {
        entries_.clear();
        Unhook();
        if (onShutdown_) onShutdown_();
    });
}

void CallbackQueue::Unhook() {
    if (!pollHook_) return;
    Engine::Get().RemoveHook(pollHook_);
    Engine::Get().RemoveHook(shutdownHook_);
    pollHook_ = shutdownHook_ = 0;
}
