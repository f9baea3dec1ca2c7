#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/Texture.h"

/// One vertex of the UI pass: position in screen pixels (origin bottom left, y up), texture
/// coordinates (0,0 = bottom left of the texture) and a colour multiplied with the texel.
struct WidgetVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

enum class WidgetBlend { Alpha, Additive };

/// A run of triangles sharing a texture, a blend mode and a clip rectangle.
struct WidgetDrawCommand {
    TexturePtr texture;  // null: plain colour
    WidgetBlend blend = WidgetBlend::Alpha;
    bool clipped = false;
    Rect clip;           // screen pixels, origin bottom left
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

/// The UI pass of a frame: the widget kit fills it (after LateUpdate, before rendering) with
/// textured, coloured triangles in screen pixels; the renderer draws it over every camera, in
/// submission order, then empties it. Consecutive submissions with the same texture, blend and
/// clip merge into one draw.
class WidgetRenderBatch {
public:
    /// Drops everything submitted (the renderer calls it after drawing a frame).
    void Clear();
    /// Adds an axis-aligned quad; uv is the texture rectangle (default: the whole texture).
    void AddQuad(const Rect& rect, Color color, const TexturePtr& texture = nullptr,
                 const Rect& uv = Rect(0, 0, 1, 1), const Rect* clip = nullptr, WidgetBlend blend = WidgetBlend::Alpha);
    /// Adds 4 vertices as a quad (0-1-2, 0-2-3) in any shape (rotated widgets).
    void AddQuad(const WidgetVertex (&v)[4], const TexturePtr& texture, const Rect* clip = nullptr,
                 WidgetBlend blend = WidgetBlend::Alpha);
    /// Adds indexed triangles (indices relative to `vertices`).
    void AddTriangles(const WidgetVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount,
                      const TexturePtr& texture, const Rect* clip = nullptr, WidgetBlend blend = WidgetBlend::Alpha);

    const std::vector<WidgetVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<WidgetDrawCommand>& commands() const { return commands_; }
    bool empty() const { return commands_.empty(); }

private:
    WidgetDrawCommand& CommandFor(const TexturePtr& texture, const Rect* clip, WidgetBlend blend);
    std::vector<WidgetVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<WidgetDrawCommand> commands_;
};
