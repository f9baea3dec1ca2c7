#pragma once
#include "app/RallyOptions.h"

/// Boots the engine's subsystems and the game from the command line, runs the frame loop and
/// shuts down. Returns the process exit code.
class RallyApp {
public:
    explicit RallyApp(RallyOptions options) : options_(std::move(options)) {}
    int Run();

private:
    bool LoadContent();
    bool StartSubsystems();
    void OnSceneLoaded(class Scene* scene);
    RallyOptions options_;
    int exitCode_ = 0;
};
