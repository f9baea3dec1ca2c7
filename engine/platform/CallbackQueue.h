#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

/// Callbacks a simulated service delivers later on the main thread, as real SDKs do: each runs
/// at the first PreUpdate of the frame loop at or after its due time (engine real time, so a
/// paused game clock does not hold them back), never inside the call that queued it. The queue
/// hooks itself into the engine on first use; an engine shutdown drops what is pending.
class CallbackQueue {
public:
    CallbackQueue() = default;
    ~CallbackQueue();
    CallbackQueue(const CallbackQueue&) = delete;
    CallbackQueue& operator=(const CallbackQueue&) = delete;

    /// Queues fn to run `delay` real seconds from now (0 or less: the next poll).
    void Post(double delay, std::function<void()> fn);
    /// Runs the due callbacks in due-time order, equal times in queueing order. Callbacks
    /// queued meanwhile wait for the next poll. Called by the engine each frame.
    void Poll();
    size_t pending() const { return entries_.size(); }
    /// Drops every pending callback.
    void Clear() { entries_.clear(); }
    /// fn runs when the engine shuts down, after the pending callbacks were dropped.
    void SetShutdownHandler(std::function<void()> fn) { onShutdown_ = std::move(fn); }

    /// The engine's real time in seconds (the clock every simulated service reads).
    static double Now();

private:
    void EnsureHooked();
    void Unhook();

    std::map<std::pair<double, uint64_t>, std::function<void()>> entries_;
    uint64_t nextSeq_ = 0;
    int pollHook_ = 0;
    int shutdownHook_ = 0;
    std::function<void()> onShutdown_;
};
