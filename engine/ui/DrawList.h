#pragma once
#include <memory>
#include <vector>

#include "engine/ui/WidgetBatch.h"

/// Everything the UI draws in one frame, in back-to-front order: what the renderer's UI pass
/// consumes. Coordinates are UI world units (virtual pixels, origin at the screen centre, y up).
class DrawList {
public:
    std::vector<WidgetVertex> vertices;
    std::vector<WidgetBatch> calls;

    void Clear();
    /// Appends quads, merging with the last call when texture and clip match.
    void Append(const std::vector<WidgetVertex>& quads, const std::shared_ptr<Texture>& texture, bool clipped,
                Vector4 clipRect, Vector2 softness, int panelDepth);
    int quadCount() const { return static_cast<int>(vertices.size() / 4); }
};
