#pragma once
// Routines: C++20 coroutines stepped by the engine once per frame (or at the end of the frame, or
// after a fixed step), as their awaits ask. A routine runs synchronously up to its first suspension.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

class Object;
class Behaviour;

/// Shared completion state of one running routine.
struct RoutineState {
    bool done = false;
    uint64_t id = 0;
};

/// What a suspended routine waits for; armed with absolute times when it suspends.
struct WaitSpec {
    enum class Kind { NextFrame, Frames, ScaledSeconds, RealSeconds, Until, While, EndOfFrame, FixedUpdate, Child };
    Kind kind = Kind::NextFrame;
    int frames = 0;        // Frames: count; armed: target frame
    double seconds = 0;    // Scaled/RealSeconds: duration; armed: deadline
    int armedFrame = 0;    // frame at suspension
    std::function<bool()> pred;
    std::shared_ptr<RoutineState> child;
};

// Awaitables.
/// Resume on the next frame.
struct NextFrame {};
/// Resume after `count` frames.
struct WaitFrames { int count = 1; };
/// Resume after scaled seconds (stops while the time scale is 0).
struct WaitForSeconds { float seconds = 0; };
/// Resume after real (unscaled) seconds.
struct WaitForSecondsRealtime { float seconds = 0; };
/// Resume once the predicate holds (checked at once, then once per frame).
struct WaitUntil { std::function<bool()> pred; };
/// Resume once the predicate stops holding.
struct WaitWhile { std::function<bool()> pred; };
/// Resume after this frame has rendered.
struct WaitForEndOfFrame {};
/// Resume after the next fixed step's physics.
struct WaitForFixedUpdate {};

class Routine;

/// Handle of a started routine; awaitable from another routine.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool isDone() const { return !state_ || state_->done; }
    bool isRunning() const { return state_ && !state_->done; }
    uint64_t id() const { return state_ ? state_->id : 0; }
    const std::shared_ptr<RoutineState>& state() const { return state_; }
    bool operator==(const Coroutine& o) const { return state_ == o.state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

/// Who a routine belongs to: its owner's handle (killed when the owner is gone), whether a
/// behaviour runs it (stopped on deactivation) and its tag.
struct RoutineContext {
    uint32_t ownerSlot = 0;
    uint32_t ownerGen = 0;
    Behaviour* behaviour = nullptr;
    std::string tag;
};

template <class T>
concept HasIsDone = requires(const T& t) {
    { t.isDone() } -> std::convertible_to<bool>;
};
template <class T>
concept PtrHasIsDone = requires(const T& t) {
    { t->isDone() } -> std::convertible_to<bool>;
};

/// Return type of a routine function: `Routine Blink() { co_await WaitForSeconds{1}; }`.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        promise_type* p;
        WaitSpec spec;
        bool ready = false;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(Handle) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        WaitSpec wait;
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
        std::exception_ptr error;
        RoutineContext context;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        WaitAwaiter await_transform(NextFrame) { return Make(WaitSpec::Kind::NextFrame); }
        WaitAwaiter await_transform(std::nullptr_t) { return Make(WaitSpec::Kind::NextFrame); }
        WaitAwaiter await_transform(WaitFrames w) {
            WaitAwaiter a = Make(WaitSpec::Kind::Frames);
            a.spec.frames = w.count;
            a.ready = w.count <= 0;
            return a;
        }
        WaitAwaiter await_transform(const WaitForSeconds& w) {
            WaitAwaiter a = Make(WaitSpec::Kind::ScaledSeconds);
            a.spec.seconds = w.seconds;
            return a;
        }
        WaitAwaiter await_transform(const WaitForSeconds* w) { return await_transform(*w); }
        WaitAwaiter await_transform(const WaitForSecondsRealtime& w) {
            WaitAwaiter a = Make(WaitSpec::Kind::RealSeconds);
            a.spec.seconds = w.seconds;
            return a;
        }
        WaitAwaiter await_transform(WaitUntil w) {
            WaitAwaiter a = Make(WaitSpec::Kind::Until);
            a.ready = !w.pred || w.pred();
            a.spec.pred = std::move(w.pred);
            return a;
        }
        WaitAwaiter await_transform(WaitWhile w) {
            WaitAwaiter a = Make(WaitSpec::Kind::While);
            a.ready = !w.pred || !w.pred();
            a.spec.pred = std::move(w.pred);
            return a;
        }
        WaitAwaiter await_transform(WaitForEndOfFrame) { return Make(WaitSpec::Kind::EndOfFrame); }
        WaitAwaiter await_transform(WaitForFixedUpdate) { return Make(WaitSpec::Kind::FixedUpdate); }
        /// Starts the child routine (same owner) and waits for it to finish.
        WaitAwaiter await_transform(Routine child);
        WaitAwaiter await_transform(const Coroutine& running) {
            WaitAwaiter a = Make(WaitSpec::Kind::Child);
            a.ready = running.isDone();
            a.spec.child = running.state();
            return a;
        }
        /// Any operation with isDone() (web requests, scene loads); the caller keeps it alive.
        template <class T>
            requires(HasIsDone<T> && !std::is_same_v<std::decay_t<T>, Coroutine>)
        WaitAwaiter await_transform(T& op) {
            const T* ptr = &op;
            return await_transform(WaitUntil{[ptr] { return static_cast<bool>(ptr->isDone()); }});
        }
        template <class T>
            requires PtrHasIsDone<T>
        WaitAwaiter await_transform(T op) {
            return await_transform(WaitUntil{[op] { return static_cast<bool>(op->isDone()); }});
        }

    private:
        WaitAwaiter Make(WaitSpec::Kind k) {
            WaitAwaiter a{this, {}, false};
            a.spec.kind = k;
            return a;
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    bool valid() const { return static_cast<bool>(h_); }
    /// Gives the frame to the scheduler.
    Handle release() { return std::exchange(h_, {}); }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};
