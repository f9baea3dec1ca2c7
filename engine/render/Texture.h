#pragma once
#include <cstdint>
#include <memory>
#include <string>

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };
enum class TextureKind { Texture2D, Cubemap, RenderTexture };

/// Base of every image the renderer samples: size, sampling settings and the GPU slot the
/// backend fills on first use. Textures are shared through TexturePtr; the GPU copy is freed
/// when the last owner lets go.
class Texture {
public:
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    TextureKind kind() const { return kind_; }
    std::string name;
    int width() const { return width_; }
    int height() const { return height_; }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    /// Added to the mip level the sampler picks (negative sharpens).
    float mipMapBias = 0.0f;
    int anisoLevel = 1;

    /// Bumped whenever pixels or sampling settings change so the backend uploads again.
    unsigned version() const { return version_; }
    void MarkChanged() { ++version_; }

    /// Backend bookkeeping: GL object name and the version it holds (0 = not uploaded).
    uint32_t gpuHandle = 0;
    unsigned gpuVersion = 0;
    /// Which GL context the handle belongs to (0 = none); stale handles are never used or freed.
    unsigned gpuContext = 0;
    /// Render textures only: frame buffer and depth buffer names.
    uint32_t gpuFramebuffer = 0;
    uint32_t gpuDepth = 0;

protected:
    explicit Texture(TextureKind k) : kind_(k) {}
    TextureKind kind_;
    int width_ = 0;
    int height_ = 0;
    unsigned version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

/// Set by the GL backend: frees a texture's GPU objects when the texture dies (null: nothing to free).
using TextureReleaseFn = void (*)(Texture&);
void SetTextureReleaseHook(TextureReleaseFn fn);
