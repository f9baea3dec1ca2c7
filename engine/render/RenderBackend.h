#pragma once
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneCuller.h"

class Camera;

/// What the render system needs from a backend. The system culls; the backend draws.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Starts a frame of the given screen size.
    virtual void BeginFrame(int width, int height) = 0;
    /// Draws what `cam` sees (already culled) into its target.
    virtual void DrawCamera(Camera& cam, const Matrix4x4& view, const Matrix4x4& projection, const CullResult& seen,
                            RenderStats& stats) = 0;
    /// Draws the UI pass over the screen.
    virtual void DrawUI(const WidgetRenderBatch& ui, RenderStats& stats) = 0;
    /// Finishes the frame (shows it in a window).
    virtual void EndFrame() = 0;
    virtual Image ReadFrame() = 0;
    virtual Image ReadTexture(const RenderTexture& rt) = 0;
    /// Blocks until every queued command has executed.
    virtual void Finish() {}
};

/// Keeps no GPU state and draws nothing. The render system culls for it only when asked
/// (RenderConfig::cullWithoutDrawing); otherwise no renderer is visible and none costs work.
class NullBackend final : public RenderBackend {
public:
    void BeginFrame(int, int) override {}
    void DrawCamera(Camera&, const Matrix4x4&, const Matrix4x4&, const CullResult&, RenderStats&) override {}
    void DrawUI(const WidgetRenderBatch&, RenderStats&) override {}
    void EndFrame() override {}
    Image ReadFrame() override { return {}; }
    Image ReadTexture(const RenderTexture&) override { return {}; }
};
