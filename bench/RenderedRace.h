#pragma once
// A rendered race of the real program, timed: offscreen on GL, from the track's first frame,
// each frame finished before the next, with no frame cap.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/RallyApp.h"
#include "app/RallyOptions.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "race/LevelManager.h"

/// Runs the program with `args` (headless GL added) until `frames` frames of the race are drawn;
/// `onFrame` runs at the end of each of them with its index, before it is finished. Frames per
/// second, or 0 when the race did not run that long.
inline double RenderedRaceFps(std::vector<std::string> args, int frames,
                              const std::function<void(int frame)>& onFrame = {}) {
    using Clock = std::chrono::steady_clock;
    Engine::Get().ResetForTests();
    Input::Reset();
    args.insert(args.begin(), {"--headless", "--renderer", "gl"});
    args.insert(args.end(), {"--frames", "6000"});
    const RallyOptions o = RallyOptions::Parse(args);
    std::vector<Clock::time_point> stamps;
    stamps.reserve(static_cast<size_t>(frames) + 1);
    const int hook = Engine::Get().AddHook(EnginePhase::EndOfFrame, [&] {
        if (!LevelManager::Instance) return;
        if (onFrame) onFrame(static_cast<int>(stamps.size()));
        RenderSystem::Finish();
        stamps.push_back(Clock::now());
        if (static_cast<int>(stamps.size()) > frames) Engine::Get().RequestQuit();
    });
    const int code = RallyApp(o).Run();
    Engine::Get().RemoveHook(hook);
    if (code != 0 || static_cast<int>(stamps.size()) <= frames) return 0;
    return frames / std::chrono::duration<double>(stamps.back() - stamps.front()).count();
}
