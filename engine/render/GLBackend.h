#pragma once
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

/// The OpenGL 3.3 core backend (through libepoxy): draws into its own frame buffer (so headless
/// frames and screenshots read the same pixels), then copies it to the window when there is one.
/// Meshes and textures are uploaded on first use and again when their version changes.
class GLBackend final : public RenderBackend {
public:
    GLBackend();
    ~GLBackend() override;
    /// Compiles the shaders and builds the frame buffer; needs a current GL 3.3 context.
    /// presentToWindow: copy each frame to the default frame buffer.
    bool Init(std::string& error, bool presentToWindow);

    void BeginFrame(int width, int height) override;
    void DrawCamera(Camera& cam, const Matrix4x4& view, const Matrix4x4& projection, const CullResult& seen,
                    RenderStats& stats) override;
    void DrawUI(const WidgetRenderBatch& ui, RenderStats& stats) override;
    void EndFrame() override;
    Image ReadFrame() override;
    Image ReadTexture(const RenderTexture& rt) override;
    void Finish() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
