#pragma once
#include "app/RallyOptions.h"
#include "engine/core/Ref.h"

class DriveHarness;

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
    /// True once a file the run writes (telemetry, WAV, screenshot) has failed a write.
    bool OutputFailed() const;
    /// Closes the telemetry and the WAV file and reports every output that failed; false when one did.
    bool FinishOutputs();
    RallyOptions options_;
    int exitCode_ = 0;
    Ref<DriveHarness> drive_;
};
