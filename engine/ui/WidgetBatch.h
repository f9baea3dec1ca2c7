#pragma once
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "engine/render/WidgetRenderBatch.h"

class Texture;

/// A run of quads (4 vertices each: bottom-left, top-left, top-right, bottom-right) drawn with
/// one texture and one clip rectangle. Vertices are the renderer's WidgetVertex with positions in UI
/// world units, v up, and the final alpha in the colour.
struct WidgetBatch {
    /// The texture to sample; null draws the vertex colours alone.
    const Texture* texture = nullptr;
    /// Keeps the texture alive while the draw list exists.
    std::shared_ptr<Texture> textureOwner;
    int firstVertex = 0;
    int vertexCount = 0;
    /// Clip rectangle in UI world units (min x, min y, max x, max y) when `clipped`.
    bool clipped = false;
    Vector4 clipRect;
    /// Width of the soft fade at the clip edges, UI units (x, y).
    Vector2 clipSoftness;
    /// Depth of the panel that produced the call.
    int panelDepth = 0;
};
