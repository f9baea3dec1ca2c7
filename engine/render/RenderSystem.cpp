/*
 * Runs the renderer from one process-wide state: Init picks a backend and hooks into the engine's
 * frame loop, and Shutdown undoes that. Each frame, RenderFrame resets the counters, passes every
 * camera to RenderCamera for culling and drawing, draws the UI batch, ends the frame and then
 * writes any screenshots due. RenderCamera can be entered again from a will-render listener, so
 * its working data is kept per nesting depth. Without a backend, drawing calls return early and
 * pixel reads give an empty image.
 */
#include "engine/render/RenderSystem.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

// Exported by the library, but declared only in the header's implementation section.
extern "C" unsigned char* stbi_write_png_to_mem(const unsigned char* pixels, int stride_bytes, int x, int y, int n,
                                                int* out_len);

namespace {
struct State {
    bool initialized = false;
    RenderConfig config;
    std::unique_ptr<Window> ownedWindow;  // a real window, closed at Shutdown
    Window* window = nullptr;             // ownedWindow or the process's offscreen one
    // Declared after ownedWindow so that it is destroyed first: GL objects must be deleted while
    // their context still exists.
    std::unique_ptr<RenderBackend> backend;
    int width = 1280, height = 720;
    WidgetRenderBatch ui;
    RenderStats stats;
    std::function<void(const SDL_Event&)> eventHandler;
    std::vector<int> hooks;
    std::string screenshotPath;
    int screenshotEvery = 0;
    std::string screenshotPattern;
    std::string screenshotError;  // first failed write, "PATH: reason"
    bool inFrame = false;
    int depth = 0;  // nested camera renders (reflections)
    std::deque<CullResult> cullPool;  // deque: growing it keeps outer references valid
};
State& S() {
    static State s;
    return s;
}
}  // namespace

bool RenderSystem::Init(const RenderConfig& config) {
    // A second Init starts from a clean slate, without doubled hooks or a leftover backend.
    Shutdown();
    State& s = S();
    s.config = config;
    s.width = config.width > 0 ? config.width : 1280;
    s.height = config.height > 0 ? config.height : 720;
    s.stats = {};
    s.screenshotError.clear();
    if (config.backend == RenderBackendKind::GL) {
        if (config.headless) {
            // One offscreen context serves the whole process: Mesa's EGL loses a little memory
            // every time a context is torn down, and tests start the renderer many times.
            static Window* offscreen = nullptr;
            // Created on first use, and replaced only if the earlier attempt failed. Shutdown
            // drops the pointer in State but leaves this window alive.
            if (!offscreen || !offscreen->ok()) {
                delete offscreen;
                offscreen = new Window(config.title, s.width, s.height, true, false, false);
            }
            offscreen->Resize(s.width, s.height);
            s.window = offscreen;
        } else {
            s.ownedWindow = std::make_unique<Window>(config.title, s.width, s.height, false, config.vsync,
                                                     config.resizable);
            s.window = s.ownedWindow.get();
        }
        // On failure no backend is set and no hook has been added, so the caller can call Init
        // again with another configuration.
        if (!s.window->ok()) {
            Log::Error("renderer: cannot start OpenGL: " + s.window->error());
            s.window = nullptr;
            s.ownedWindow.reset();
            return false;
        }
        // The window may have come up in a size other than the requested one; its actual size is
        // what counts from here on.
        s.width = s.window->width();
        s.height = s.window->height();
        auto gl = std::make_unique<GLBackend>();
        std::string err;
        if (!gl->Init(err, !config.headless)) {
            Log::Error("renderer: " + err);
            s.window = nullptr;
            s.ownedWindow.reset();
            return false;
        }
        s.backend = std::move(gl);
        // Only the GL path pumps events; the null backend has no window to pump.
        s.hooks.push_back(Engine::Get().AddHook(EnginePhase::PollInput, [] { PumpEvents(); }));
    } else {
        s.backend = std::make_unique<NullBackend>();
    }
    s.hooks.push_back(Engine::Get().AddHook(EnginePhase::Render, [] { RenderFrame(); }));
    s.hooks.push_back(Engine::Get().AddHook(EnginePhase::Shutdown, [] { Shutdown(); }, 100));
    s.initialized = true;
    return true;
}

// The screen size, statistics, event handler and screenshot settings survive, so screenshotError()
// can still be read afterwards. Init clears the statistics and that error, but not the handler or
// the screenshot requests.
void RenderSystem::Shutdown() {
    State& s = S();
    for (int id : s.hooks) Engine::Get().RemoveHook(id);
    s.hooks.clear();
    // The backend goes before the window, whose GL context it needs to free its objects.
    s.backend.reset();
    s.window = nullptr;
    s.ownedWindow.reset();
    s.ui.Clear();
    s.cullPool.clear();
    s.initialized = false;
}

bool RenderSystem::initialized() { return S().initialized; }
RenderBackendKind RenderSystem::backend() { return S().config.backend; }
bool RenderSystem::headless() { return S().config.headless || S().config.backend == RenderBackendKind::Null; }
int RenderSystem::width() { return S().width; }
int RenderSystem::height() { return S().height; }
WidgetRenderBatch& RenderSystem::ui() { return S().ui; }
const RenderStats& RenderSystem::stats() { return S().stats; }

void RenderSystem::Finish() {
    if (S().backend) S().backend->Finish();
}
Window* RenderSystem::window() { return S().window; }

void RenderSystem::SetScreenSize(int width, int height) {
    State& s = S();
    s.width = width > 0 ? width : 1;
    s.height = height > 0 ? height : 1;
    // With a window, its own size after the resize replaces the requested one. Without one, the
    // clamped values stand.
    if (s.window) {
        s.window->Resize(s.width, s.height);
        s.width = s.window->width();
        s.height = s.window->height();
    }
}

void RenderSystem::SetEventHandler(std::function<void(const SDL_Event&)> handler) { S().eventHandler = std::move(handler); }

void RenderSystem::PumpEvents() {
    State& s = S();
    if (!s.window) return;
    s.window->PumpEvents(
        [&s](const SDL_Event& e) {
            if (s.eventHandler) s.eventHandler(e);
        },
        [] { Engine::Get().RequestQuit(); });
    // The events just handled may have resized the window, and the next frame has to use the new
    // size.
    s.width = s.window->width();
    s.height = s.window->height();
}

void RenderSystem::RenderCamera(Camera& cam) {
    State& s = S();
    if (!s.backend) return;
    if (s.config.backend == RenderBackendKind::Null && !s.config.cullWithoutDrawing) {
        s.stats.camerasRendered++;  // nothing is drawn, so nothing needs culling
        return;
    }
    // Nested renders (a reflection drawn while a camera draws) get their own cull buffers.
    if (static_cast<int>(s.cullPool.size()) <= s.depth) s.cullPool.resize(static_cast<size_t>(s.depth) + 1);
    // Bounds the recursion of mirrors that see each other: depths 0 to 4 draw, and a call at depth
    // 5 returns.
    if (s.depth > 4) return;
    CullResult& seen = s.cullPool[static_cast<size_t>(s.depth)];
    ++s.depth;
    // Restored at the end, so that after a nested render the outer camera is current again.
    Camera* previous = Camera::current_;
    Camera::current_ = &cam;
    Matrix4x4 view = cam.worldToCameraMatrix();
    Matrix4x4 proj = cam.projectionMatrix();
    SceneCuller::Cull(cam, proj * view, seen);
    // Listeners run after culling and before this camera draws, so a reflection they render is
    // ready when it is sampled. They must not destroy a renderer in these lists, since the raw
    // pointers are used again below.
    for (const DrawItem& d : seen.opaque)
        if (d.renderer->hasWillRender()) d.renderer->NotifyWillRender(cam);
    for (const DrawItem& d : seen.transparent)
        if (d.renderer->hasWillRender()) d.renderer->NotifyWillRender(cam);
    // Outside RenderFrame nobody has begun a frame yet, so a camera rendered on its own does it
    // here.
    if (!s.inFrame) s.backend->BeginFrame(s.width, s.height);
    s.backend->DrawCamera(cam, view, proj, seen, s.stats);
    for (const DrawItem& d : seen.opaque) d.renderer->MarkVisible(s.stats.frame);
    for (const DrawItem& d : seen.transparent) d.renderer->MarkVisible(s.stats.frame);
    s.stats.camerasRendered++;
    // Summed over cameras: a renderer seen by two of them counts twice.
    s.stats.renderersVisible += static_cast<int>(seen.opaque.size() + seen.transparent.size());
    s.stats.renderersCulled += seen.culled;
    Camera::current_ = previous;
    --s.depth;
}

void RenderSystem::RenderFrame() {
    State& s = S();
    if (!s.backend) return;
    int frame = s.stats.frame + 1;
    // Every counter restarts at zero except the frame number, which carries on from the previous
    // frame.
    s.stats = {};
    s.stats.frame = frame;
    Renderer::SetFrame(frame);
    s.backend->BeginFrame(s.width, s.height);
    s.inFrame = true;
    for (Camera* cam : Camera::allCameras()) RenderCamera(*cam);
    s.backend->DrawUI(s.ui, s.stats);
    // Has to be read before Clear empties the batch.
    s.stats.uiCommands = static_cast<int>(s.ui.commands().size());
    s.ui.Clear();
    s.inFrame = false;
    s.backend->EndFrame();
    if (s.window) s.window->Swap();

    if (!s.screenshotPath.empty()) {
        // Taken out before writing, so a request is tried once even if it fails. The explicit
        // clear is needed because a moved-from string has no guaranteed content.
        std::string path = std::move(s.screenshotPath);
        s.screenshotPath.clear();
        if (!WriteScreenshot(path)) Log::Warning("renderer: could not write screenshot " + path);
    }
    // Frames count from 1, so an interval of 60 writes frames 60, 120 and so on.
    if (s.screenshotEvery > 0 && frame % s.screenshotEvery == 0) {
        std::string path = NumberedPath(s.screenshotPattern, frame);
        if (!WriteScreenshot(path)) Log::Warning("renderer: could not write screenshot " + path);
    }
}

void RenderSystem::RequestScreenshot(const std::string& path) { S().screenshotPath = path; }

void RenderSystem::SetScreenshotEvery(int n, const std::string& pattern) {
    // Zero switches the periodic screenshots off and keeps RenderFrame from taking a remainder by
    // zero.
    S().screenshotEvery = n > 0 ? n : 0;
    S().screenshotPattern = pattern;
}

bool RenderSystem::WriteScreenshot(const std::string& path) {
    Image img = ReadPixels();
    // This text stands when the image is empty, because WritePng is then not called; otherwise
    // WritePng overwrites it on failure.
    std::string error = "the renderer has no frame to read";
    if (!img.rgba.empty() && WritePng(path, img, &error)) return true;
    if (S().screenshotError.empty()) S().screenshotError = path + ": " + error;
    return false;
}

const std::string& RenderSystem::screenshotError() { return S().screenshotError; }

Image RenderSystem::ReadPixels() {
    State& s = S();
    return s.backend ? s.backend->ReadFrame() : Image{};
}

Image RenderSystem::ReadPixels(const RenderTexture& rt) {
    State& s = S();
    return s.backend ? s.backend->ReadTexture(rt) : Image{};
}

std::string RenderSystem::NumberedPath(const std::string& pattern, int frame) {
    char num[32];
    std::snprintf(num, sizeof num, "_%06d", frame);
    size_t slash = pattern.find_last_of('/');
    size_t dot = pattern.find_last_of('.');
    // A dot before the last slash belongs to a directory, not an extension: "out.d/shot" with
    // frame 7 becomes "out.d/shot_000007.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return pattern + num + ".png";
    return pattern.substr(0, dot) + num + pattern.substr(dot);
}

bool RenderSystem::WritePng(const std::string& path, const Image& image, std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error) *error = reason;
        return false;
    };
    // The encoder reads width * height * 4 bytes without knowing the vector's size, so a mismatch
    // must stop here. Widening before the multiplication avoids int overflow.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        return fail("the image is empty or of the wrong size");
    // Encoded in memory and written here, so that every write, the flush and the close are checked.
    // PNG rows go top-down; ours are bottom-up.
    stbi_flip_vertically_on_write(1);
    stbi_write_png_compression_level = 4;
    int length = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> png(
        stbi_write_png_to_mem(image.rgba.data(), image.width * 4, image.width, image.height, 4, &length), std::free);
    // The flip is a global switch in stb, so it is turned off again for other users of the
    // library.
    stbi_flip_vertically_on_write(0);
    if (!png) return fail("the PNG could not be encoded");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return fail(std::strerror(errno));
    std::string reason;
    // The reason is stored at once, because fclose may change errno.
    if (std::fwrite(png.get(), 1, static_cast<size_t>(length), f) != static_cast<size_t>(length) || std::fflush(f) != 0)
        reason = std::strerror(errno);
    // Closing happens even after a failed write, so the handle is not leaked, and the earlier
    // reason wins.
    if (std::fclose(f) != 0 && reason.empty()) reason = std::strerror(errno);
    return reason.empty() ? true : fail(reason);
}
