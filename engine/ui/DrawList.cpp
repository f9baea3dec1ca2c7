/*
 * Collects a frame's quads in one vertex array and splits them into batches that can each be drawn
 * with one texture and clip state. Clear() empties both lists together, since batches index into
 * the vertices.
 */
#include "engine/ui/DrawList.h"

void DrawList::Clear() {
    vertices.clear();
    calls.clear();
}

void DrawList::Append(const std::vector<WidgetVertex>& quads, const std::shared_ptr<Texture>& texture, bool clipped,
                        Vector4 clipRect, Vector2 softness, int panelDepth) {
    if (quads.empty()) return;
    const Texture* tex = texture.get();
    bool merge = false;
    if (!calls.empty()) {
        const WidgetBatch& last = calls.back();
        // Only the last batch is considered, as joining an earlier one would break the
        // back-to-front order. Clip values matter only when clipping is on.
        merge = last.texture == tex && last.clipped == clipped && last.panelDepth == panelDepth &&
                (!clipped || (last.clipRect.x == clipRect.x && last.clipRect.y == clipRect.y &&
                              last.clipRect.z == clipRect.z && last.clipRect.w == clipRect.w &&
                              last.clipSoftness == softness));
    }
    if (!merge) {
        WidgetBatch c;
        c.texture = tex;
        c.textureOwner = texture;
        // Taken before the insert: with 8 vertices stored, the new batch starts at 8.
        c.firstVertex = static_cast<int>(vertices.size());
        c.clipped = clipped;
        c.clipRect = clipRect;
        c.clipSoftness = softness;
        c.panelDepth = panelDepth;
        calls.push_back(std::move(c));
    }
    vertices.insert(vertices.end(), quads.begin(), quads.end());
    calls.back().vertexCount += static_cast<int>(quads.size());
}
