#pragma once
#include <memory>

#include "engine/render/Texture.h"

enum class RenderTextureFormat { ARGB32, RGB565, ARGBHalf, Default };

/// An off-screen colour target (with an optional depth buffer) a camera can draw into and a
/// material can sample. The GPU storage exists between Create (or first use) and Release.
class RenderTexture final : public Texture {
public:
    /// depthBits: 0 (none), 16 or 24.
    RenderTexture(int width, int height, int depthBits = 24,
                  RenderTextureFormat format = RenderTextureFormat::ARGB32);

    int depth() const { return depthBits_; }
    RenderTextureFormat format() const { return format_; }
    bool useMipMap = false;

    /// Changes the size; the GPU storage is rebuilt on next use.
    void SetSize(int width, int height);
    /// Asks for GPU storage now (the backend also creates it on first use). True when it exists or will.
    bool Create();
    /// Frees the GPU storage; the texture can be used again (it is recreated, contents lost).
    void Release();
    /// True between Create/first render and Release.
    bool IsCreated() const { return created_; }

private:
    friend class GLBackend;
    int depthBits_;
    RenderTextureFormat format_;
    bool created_ = false;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;
