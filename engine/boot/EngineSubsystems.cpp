/*
 * Starts the subsystems a config asks for, in a fixed order that puts the renderer after input and
 * the UI last. Empty strings and false flags skip their step. Only the renderer can make Start
 * return false, and the UI step is then not reached.
 */
#include "engine/boot/EngineSubsystems.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Device.h"
#include "engine/platform/ServiceOverlayView.h"
#include "engine/save/SaveStore.h"
#include "engine/ui/TouchInputBridge.h"

namespace {
bool StartRenderer(const SubsystemConfig& config) {
    // A copy, so the fallback can swap the backend and keep every other render setting.
    RenderConfig cfg = config.render;
    if (!RenderSystem::Init(cfg)) {
        if (!config.nullRendererFallback) return false;
        Log::Error("rally: the renderer could not start; running without one");
        cfg.backend = RenderBackendKind::Null;
        RenderSystem::Init(cfg);
    }
    // The size is read back from RenderSystem after Init, not taken from the config.
    Device::SetScreenSize(RenderSystem::width(), RenderSystem::height());
    if (config.screenshotEvery > 0) RenderSystem::SetScreenshotEvery(config.screenshotEvery, config.screenshotPattern);
    return true;
}
}  // namespace

bool EngineSubsystems::Start(const SubsystemConfig& config) {
    if (!config.appId.empty()) Device::SetApplicationIdentifier(config.appId);
    if (!config.appVersion.empty()) Device::SetVersion(config.appVersion);
    if (!config.dataDir.empty()) Device::SetDataPath(config.dataDir);
    // Runs after the setters above and asks Device for the path, so giving only an app id also
    // repoints the save store.
    if (!config.appId.empty() || !config.dataDir.empty()) SaveStore::SetMainDataDirectory(Device::dataPath());
    if (config.http) {
        HttpClient::InstallEngineHook();
        if (!config.serverUrl.empty()) HttpClient::SetBaseUrl(config.serverUrl);
        HttpClient::Main().SetShutdownWait(std::chrono::milliseconds(config.httpShutdownWaitMs));
    }
    if (config.audio) AudioSystem::Initialize(config.audioSettings);
    if (config.physics) Physics::Install();
    if (config.input) Input::Install();
    if (config.renderer) {
        if (!StartRenderer(config)) return false;
        // Events reach Input only when both input and renderer are on, and Input is installed by
        // this point.
        if (config.input) {
            RenderSystem::SetEventHandler([](const SDL_Event& e) { Input::ProcessEvent(e); });
            Input::SetScreenSize(RenderSystem::width(), RenderSystem::height());
        }
    }
    if (config.ui) {
        TouchInputBridge::Install();
        ServiceOverlayView::Install();
    }
    return true;
}
