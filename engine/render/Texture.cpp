/*
 * Passes a dying texture that has a GPU handle to the release hook.
 */
#include "engine/render/Texture.h"

namespace {
TextureReleaseFn g_release = nullptr;
}

void SetTextureReleaseHook(TextureReleaseFn fn) { g_release = fn; }

Texture::~Texture() {
    // Derived members are already destroyed here; the hook can use just Texture's own fields.
    if (g_release && gpuHandle) g_release(*this);
}
