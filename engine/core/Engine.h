#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"

/// Points of the frame where subsystems (input, physics, network, audio, renderer, UI) plug in.
enum class EnginePhase {
    PollInput,       // start of the frame
    PhysicsStep,     // after each round of FixedUpdate: step the world, dispatch contacts
    PreUpdate,       // before Update (network polling)
    PostLateUpdate,  // after LateUpdate (audio, UI layout)
    Render,          // draw the frame
    EndOfFrame,      // after end-of-frame routines
    Shutdown,        // once, when the engine shuts down
};

/// The frame loop: input poll -> FixedUpdate rounds (each followed by the physics step and
/// contact callbacks) -> Update -> invokes -> routines -> LateUpdate -> render -> end-of-frame
/// routines -> deferred destroys -> scene loads.
class Engine {
public:
    static Engine& Get();

    /// Sets the clock (a HeadlessClock for deterministic runs). Keeps scenes and hooks.
    void SetClock(std::unique_ptr<Clock> clock);
    Clock& clock() { return *clock_; }

    /// Registers fn for a phase; lower `order` runs first. Returns an id for RemoveHook.
    int AddHook(EnginePhase phase, std::function<void()> fn, int order = 0);
    void RemoveHook(int id);

    /// Runs one frame.
    void Step();
    /// Runs frames until Application::Quit or until `frames` frames have run (-1: no limit).
    void Run(int frames = -1);
    void RequestQuit() { quit_ = true; }
    /// Drops the fixed-step time carried over from earlier frames: a scene that replaces the
    /// others starts its fixed steps on its own first frame, whatever ran before it.
    void ResetFixedStepPhase() { accumulator_ = 0; }
    bool quitRequested() const { return quit_; }
    bool running() const { return running_; }

    /// Sends OnApplicationQuit, stops routines, destroys every scene, runs Shutdown hooks.
    void Shutdown();
    /// Shutdown plus a fresh clock, time and hook list (between unit tests).
    void ResetForTests(std::unique_ptr<Clock> clock = nullptr);

private:
    Engine();
    void RunHooks(EnginePhase phase);

    struct Hook {
        int id;
        EnginePhase phase;
        int order;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;
    std::unique_ptr<Clock> clock_;
    double lastNow_ = -1;
    double accumulator_ = 0;
    bool quit_ = false;
    bool running_ = false;
};
