/*
 * Collects UI triangles into one vertex list and one index list, with commands that each cover a
 * consecutive range of indices. Both AddQuad forms end in AddTriangles, which asks CommandFor for
 * a command to extend. Stored indices count from the start of the whole vertex list, so commands
 * need no vertex offset.
 */
#include "engine/render/WidgetRenderBatch.h"

// Dropping the commands also gives up their shared ownership of the textures.
void WidgetRenderBatch::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
}

WidgetDrawCommand& WidgetRenderBatch::CommandFor(const TexturePtr& texture, const Rect* clip, WidgetBlend blend) {
    if (!commands_.empty()) {
        // Just the latest command may grow, which preserves submission order: textures A, B, A
        // make three commands.
        WidgetDrawCommand& last = commands_.back();
        bool sameClip = last.clipped == (clip != nullptr) &&
                        (!clip || (last.clip.x == clip->x && last.clip.y == clip->y &&
                                   last.clip.width == clip->width && last.clip.height == clip->height));
        if (last.texture == texture && last.blend == blend && sameClip) return last;
    }
    WidgetDrawCommand c;
    c.texture = texture;
    c.blend = blend;
    c.clipped = clip != nullptr;
    if (clip) c.clip = *clip;
    // Must be read before the new indices are appended. After one quad the next command starts at
    // 6.
    c.firstIndex = static_cast<uint32_t>(indices_.size());
    commands_.push_back(std::move(c));
    return commands_.back();
}

void WidgetRenderBatch::AddQuad(const Rect& r, Color color, const TexturePtr& texture, const Rect& uv, const Rect* clip,
                      WidgetBlend blend) {
    // Corners run bottom left, top left, top right, bottom right, the order the shared index
    // pattern expects.
    WidgetVertex v[4] = {
        {{r.xMin(), r.yMin()}, {uv.xMin(), uv.yMin()}, color},
        {{r.xMin(), r.yMax()}, {uv.xMin(), uv.yMax()}, color},
        {{r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, color},
        {{r.xMax(), r.yMin()}, {uv.xMax(), uv.yMin()}, color},
    };
    AddQuad(v, texture, clip, blend);
}

void WidgetRenderBatch::AddQuad(const WidgetVertex (&v)[4], const TexturePtr& texture, const Rect* clip, WidgetBlend blend) {
    static const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(v, 4, idx, 6, texture, clip, blend);
}

void WidgetRenderBatch::AddTriangles(const WidgetVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount,
                           const TexturePtr& texture, const Rect* clip, WidgetBlend blend) {
    // Returning before CommandFor keeps commands without triangles out of the list.
    if (!vertices || !indices || vertexCount == 0 || indexCount == 0) return;
    // The reference points into commands_, so no other command may be added while it is in use.
    WidgetDrawCommand& cmd = CommandFor(texture, clip, blend);
    // Moves the caller's indices past what is stored: a second quad has base 4 and becomes 4, 5,
    // 6, 4, 6, 7.
    uint32_t base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (size_t i = 0; i < indexCount; ++i) {
        // Out-of-range indices would read past the vertex buffer on the GPU: clamp them to the first vertex.
        uint32_t k = indices[i] < vertexCount ? indices[i] : 0;
        indices_.push_back(base + k);
    }
    cmd.indexCount += static_cast<uint32_t>(indexCount);
}
