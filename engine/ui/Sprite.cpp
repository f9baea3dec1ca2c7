/*
 * Looks up a named entry in a shared atlas and turns its pixel rectangle into the texture
 * coordinates, borders and size that the base class draws from. The entry is looked up on each use
 * rather than kept, so a new atlas or name leaves no stale pointer behind. The setters only store
 * the value and flag the widget as changed.
 */
#include "engine/ui/Sprite.h"

#include <cmath>

#include "engine/render/Texture2D.h"

void Sprite::setAtlas(std::shared_ptr<SpriteAtlas> a) {
    atlas_ = std::move(a);
    SetChanged();
}

void Sprite::setSpriteName(const std::string& n) {
    if (n == spriteName_) return;
    spriteName_ = n;
    SetChanged();
}

const SpriteFrame* Sprite::GetAtlasSprite() const { return atlas_ ? atlas_->GetSprite(spriteName_) : nullptr; }

void Sprite::SnapToNativeSize() {
    if (const SpriteFrame* s = GetAtlasSprite())
        SetDimensions(static_cast<int>(std::lround(s->width * atlas_->pixelSize)),
                      static_cast<int>(std::lround(s->height * atlas_->pixelSize)));
}

std::shared_ptr<Texture> Sprite::mainTexture() const { return atlas_ ? atlas_->texture() : nullptr; }

// Without an atlas, a known name or a texture this returns false and leaves f untouched.
bool Sprite::GetFrame(Frame& f) const {
    const SpriteFrame* s = GetAtlasSprite();
    if (!s || !atlas_->texture()) return false;
    const float tw = static_cast<float>(atlas_->texture()->width());
    const float th = static_cast<float>(atlas_->texture()->height());
    // The table counts rows from the top; texture coordinates run bottom-up.
    f.u0 = s->x / tw;
    f.u1 = (s->x + s->width) / tw;
    // In a texture 256 pixels high, a sprite with y 64 and height 32 gets v1 = 0.75 and v0 =
    // 0.625.
    f.v1 = 1.0f - s->y / th;
    f.v0 = 1.0f - (s->y + s->height) / th;
    const float ps = atlas_->pixelSize;
    f.border = {s->borderLeft * ps, s->borderBottom * ps, s->borderRight * ps, s->borderTop * ps};
    f.borderUV = {s->borderLeft / tw, s->borderBottom / th, s->borderRight / tw, s->borderTop / th};
    f.size = {s->width * ps, s->height * ps};
    return true;
}
