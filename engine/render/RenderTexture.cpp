/*
 * Holds the size, format and created flag of an off-screen target; SetSize and Release report
 * changes through MarkChanged.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : Texture(TextureKind::RenderTexture), depthBits_(depthBits), format_(format) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    filterMode = FilterMode::Bilinear;
    wrapMode = TextureWrapMode::Clamp;
}

void RenderTexture::SetSize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // Compared after clamping, so 0 counts as 1. Setting the same size every frame returns here
    // and forces no rebuild.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    MarkChanged();
}

bool RenderTexture::Create() {
    created_ = true;
    return true;
}

void RenderTexture::Release() {
    // The backend sees the version change and rebuilds the storage when drawn into again.
    created_ = false;
    MarkChanged();
}
