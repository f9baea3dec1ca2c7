#pragma once
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/render/RenderSystem.h"

/// Which engine subsystems a run starts and how. Off by default: the game turns everything on,
/// a test or benchmark asks for the few it needs.
struct SubsystemConfig {
    std::string appId{}, appVersion{};  // the device's application identity (empty: keep)
    std::string dataDir{};          // device data path, also the save store's dir (empty: keep)
    bool http = false;              // the HTTP client's frame hook
    std::string serverUrl{};        // the HTTP client's base URL (empty: none)
    int httpShutdownWaitMs = 0;     // how long shut-down lets requests in flight finish
    bool audio = false;
    AudioSystem::Settings audioSettings{};
    bool physics = false;
    bool input = false;
    bool renderer = false;
    RenderConfig render{};
    bool nullRendererFallback = false;  // a headless run goes on without a renderer that fails to start
    int screenshotEvery = 0;            // frames between screenshots (0: none)
    std::string screenshotPattern{};
    bool ui = false;  // the UI's input bridge and the service overlays (needs the renderer)
};

/// Starts the engine subsystems of a run in their order: device and save dirs, HTTP, audio,
/// physics, input, renderer (its events into the input), then the UI input bridge and overlays.
class EngineSubsystems {
public:
    /// Starts what the config asks for; false when the renderer cannot start (and no fallback).
    static bool Start(const SubsystemConfig& config);
};
