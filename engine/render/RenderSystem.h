#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderTexture.h"
#include "engine/render/WidgetRenderBatch.h"

class Camera;
class RenderBackend;
class Window;
union SDL_Event;

enum class RenderBackendKind { Null, GL };

/// How the renderer starts: backend, window or offscreen, size in pixels.
struct RenderConfig {
    RenderBackendKind backend = RenderBackendKind::GL;
    /// No window: GL renders offscreen (SDL's offscreen driver), the null backend needs none anyway.
    bool headless = false;
    int width = 1280;
    int height = 720;
    std::string title = "rally";
    bool vsync = true;
    bool resizable = true;
    /// Null backend only: cull every camera anyway, so visibility and statistics read as they
    /// would with GL (tests of culling). Off, a run without a renderer does no culling work.
    bool cullWithoutDrawing = false;
};

/// Counters of the last rendered frame (both backends fill them).
struct RenderStats {
    int frame = 0;              // frames rendered since Init
    int camerasRendered = 0;
    int renderersVisible = 0;   // passed mask, distance and frustum culling (summed over cameras)
    int renderersCulled = 0;
    int drawCalls = 0;          // GL draws issued (0 on the null backend)
    int triangles = 0;
    int particlesDrawn = 0;
    int uiCommands = 0;
};

/// An RGBA8 image read back from the GPU, rows bottom-up.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    /// Pixel at (x, y) from the bottom left, as 0..255 r, g, b, a.
    const uint8_t* at(int x, int y) const { return &rgba[static_cast<size_t>((y * width + x) * 4)]; }
};

/// The renderer: owns the backend (GL window, GL offscreen, or null), draws every enabled camera
/// by depth in the Render phase, then the UI pass, then writes requested screenshots.
class RenderSystem {
public:
    /// Starts the backend and plugs into the frame loop (PollInput: SDL events; Render: the frame;
    /// Shutdown: teardown). False (with a logged reason) when GL cannot start; the caller may fall
    /// back to the null backend.
    static bool Init(const RenderConfig& config);
    /// Frees the GPU objects and the window; safe to call twice.
    static void Shutdown();
    static bool initialized();
    static RenderBackendKind backend();
    static bool headless();

    /// Size of the screen (window or offscreen frame) in pixels.
    static int width();
    static int height();
    /// Resizes the offscreen frame (null backend and headless GL) or the window.
    static void SetScreenSize(int width, int height);

    /// The UI pass of the current frame (filled by the widget kit, emptied after each frame).
    static WidgetRenderBatch& ui();

    /// Draws one frame now (the Render hook calls it).
    static void RenderFrame();
    /// Draws one camera now into its target (Camera::Render).
    static void RenderCamera(Camera& cam);

    /// Writes the next finished frame to `path` as PNG.
    static void RequestScreenshot(const std::string& path);
    /// Every n-th frame (n > 0) is written to `pattern` with the frame number inserted before the
    /// extension ("shot.png" -> "shot_000120.png"); n <= 0 stops.
    static void SetScreenshotEvery(int n, const std::string& pattern);
    /// Writes the last finished frame to `path` as PNG now; false on the null backend or an I/O error.
    static bool WriteScreenshot(const std::string& path);
    /// The first screenshot since Init that could not be written, as "PATH: reason"; empty when none failed.
    static const std::string& screenshotError();
    /// The last finished frame; empty on the null backend.
    static Image ReadPixels();
    /// The contents of a render texture; empty on the null backend or when it was never drawn.
    static Image ReadPixels(const RenderTexture& rt);

    /// Receives every SDL event the window pumps (the input layer's ProcessEvent).
    /// Window close requests also stop the engine.
    static void SetEventHandler(std::function<void(const SDL_Event&)> handler);
    /// Pumps SDL events now (the PollInput hook calls it).
    static void PumpEvents();

    /// Waits until the GPU has finished the frames drawn so far (timing; a window's swap does it anyway).
    static void Finish();
    static const RenderStats& stats();
    /// The window (null on the null backend).
    static Window* window();

    /// "shot.png", 120 -> "shot_000120.png".
    static std::string NumberedPath(const std::string& pattern, int frame);
    /// Writes RGBA rows (bottom-up) as PNG; false on a bad image or an I/O error (the reason in `error`).
    static bool WritePng(const std::string& path, const Image& image, std::string* error = nullptr);
};
