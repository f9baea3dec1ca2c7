/*
 * Advances the program frame by frame. Step reads the clock, turns the elapsed time into the
 * shared Time state, then calls the object, routine and scene systems in a set order with
 * registered hooks between them. Hooks sit in one list sorted by order, from which each phase
 * picks its own. The last clock reading, the fixed-step remainder and the quit flag carry over
 * between frames.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/ObjectSystem.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

Engine& Engine::Get() {
    static Engine e;
    return e;
}

Engine::Engine() : clock_(std::make_unique<HeadlessClock>()) { lastNow_ = clock_->Now(); }

void Engine::SetClock(std::unique_ptr<Clock> clock) {
    clock_ = clock ? std::move(clock) : std::make_unique<HeadlessClock>();
    // Without a new base reading, the next frame would subtract the old clock's time from the new
    // clock's.
    lastNow_ = clock_->Now();
}

int Engine::AddHook(EnginePhase phase, std::function<void()> fn, int order) {
    int id = nextHookId_++;
    Hook h{id, phase, order, std::move(fn)};
    // upper_bound places a new hook behind those of equal order, so ties run in the order they
    // were added.
    auto it = std::upper_bound(hooks_.begin(), hooks_.end(), h,
                               [](const Hook& a, const Hook& b) { return a.order < b.order; });
    hooks_.insert(it, std::move(h));
    return id;
}

void Engine::RemoveHook(int id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(EnginePhase phase) {
    // Copy: a hook may add or remove hooks.
    std::vector<std::function<void()>> fns;
    for (auto& h : hooks_)
        if (h.phase == phase) fns.push_back(h.fn);
    for (auto& f : fns) {
        try {
            f();
        } catch (const std::exception& e) {
            Log::Error(std::string("engine hook failed: ") + e.what());
        }
    }
}

void Engine::Step() {
    auto& t = Time::state();
    const int fps = t.targetFrameRate;
    const double target = fps > 0 ? 1.0 / fps : 0.0;
    const double now = clock_->BeginFrame(target);
    double raw = lastNow_ < 0 ? (target > 0 ? target : 1.0 / 60.0) : now - lastNow_;
    if (raw < 0) raw = 0;
    lastNow_ = now;

    t.frameCount++;
    t.realtime = now;
    t.unscaledDeltaTime = static_cast<float>(raw);
    t.unscaledTime += raw;
    // Only scaled time is capped: with a maximum of 0.1, a time scale of 0.5 and a 0.4 s frame,
    // time gains 0.05 and unscaledTime 0.4.
    const double capped = std::min(raw, static_cast<double>(Time::maximumDeltaTime()));
    const double dt = capped * t.timeScale;
    t.deltaTime = static_cast<float>(dt);
    t.time += dt;
    t.smoothDeltaTime = t.smoothDeltaTime == 0 ? t.deltaTime : t.smoothDeltaTime * 0.8f + t.deltaTime * 0.2f;

    RunHooks(EnginePhase::PollInput);
    ObjectSystem::RunStarts();

    // Fixed steps on scaled time; at most maximumDeltaTime of catch-up.
    accumulator_ = std::min(accumulator_ + dt, static_cast<double>(Time::maximumDeltaTime()));
    const double fixedDt = t.fixedDeltaTime;
    // With a step of 0.02 and 0.05 stored, two rounds run and 0.01 stays for the next frame; 1e-9
    // keeps rounding from delaying a due step. timeScale is read again each round, so a callback
    // that sets it to 0 ends the catch-up.
    while (t.timeScale > 0 && accumulator_ + 1e-9 >= fixedDt) {
        accumulator_ -= fixedDt;
        t.fixedTime += fixedDt;
        t.inFixed = true;
        ObjectSystem::FixedUpdate();
        RunHooks(EnginePhase::PhysicsStep);
        RoutineRunner::Resume(RoutineRunner::Phase::FixedUpdate);
        t.inFixed = false;
        ObjectSystem::RunStarts();
    }

    RunHooks(EnginePhase::PreUpdate);
    ObjectSystem::RunStarts();
    ObjectSystem::Update();
    ObjectSystem::RunInvokes();
    RoutineRunner::Resume(RoutineRunner::Phase::Update);
    ObjectSystem::LateUpdate();
    RunHooks(EnginePhase::PostLateUpdate);
    RunHooks(EnginePhase::Render);
    RoutineRunner::Resume(RoutineRunner::Phase::EndOfFrame);
    RunHooks(EnginePhase::EndOfFrame);
    ObjectSystem::ProcessDestroys();
    SceneManager::ProcessLoads();
}

void Engine::Run(int frames) {
    running_ = true;
    // A quit request lets the current frame finish, and one made before Run prevents any frame.
    for (int i = 0; !quit_ && (frames < 0 || i < frames); ++i) Step();
    running_ = false;
}

void Engine::Shutdown() {
    ObjectSystem::SendApplicationQuit();
    RoutineRunner::StopAll();
    SceneManager::UnloadAll();
    ObjectSystem::invokes().clear();
    RunHooks(EnginePhase::Shutdown);
}

void Engine::ResetForTests(std::unique_ptr<Clock> clock) {
    // Must come before the clear, or the Shutdown hooks would be gone before they could run.
    Shutdown();
    hooks_.clear();
    SetClock(std::move(clock));
    Time::state() = Time::State{};
    accumulator_ = 0;
    quit_ = false;
}
