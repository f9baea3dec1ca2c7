#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

/// Steps every running routine (behaviour-owned and scene-independent) in the frame's phases.
/// Internal to the engine; game code uses Behaviour::StartCoroutine and Timing.
class RoutineRunner {
public:
    enum class Phase { Update, EndOfFrame, FixedUpdate };

    /// Starts a routine: runs it to its first suspension. `owner` (may be null) kills it when
    /// destroyed; `behaviour` marks it as stopped on deactivation.
    static Coroutine Start(Routine routine, RoutineContext context);
    /// Resumes the routines whose waits are over in this phase.
    static void Resume(Phase phase);
    static bool Stop(const Coroutine& c);
    /// Stops every routine run by this behaviour.
    static void StopBehaviour(const Behaviour* b);
    /// Kills every routine with this tag; returns how many.
    static int StopTag(const std::string& tag);
    /// Kills everything (engine shutdown, tests).
    static void StopAll();
    static int runningCount();

private:
    struct Entry;
    static std::vector<std::unique_ptr<Entry>>& entries();
    static void Step(Entry& e);
    static void Finish(Entry& e);
    static void Sweep();
};
