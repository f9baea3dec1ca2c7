/*
 * Holds a texture with its UV rectangle and pixel borders, reports changes through SetChanged, and
 * derives the widget's native size and the frame filled in by GetFrame.
 */
#include "engine/ui/TextureImage.h"

#include <cmath>

#include "engine/render/Texture.h"

void TextureImage::setMainTexture(std::shared_ptr<Texture> t) {
    if (t == texture_) return;
    texture_ = std::move(t);
    SetChanged();
}

void TextureImage::setUvRect(Rect r) {
    uvRect_ = r;
    SetChanged();
}

void TextureImage::setBorder(Vector4 b) {
    border_ = b;
    SetChanged();
}

void TextureImage::SnapToNativeSize() {
    if (!texture_) return;
    SetDimensions(static_cast<int>(std::lround(texture_->width() * uvRect_.width)),
                  static_cast<int>(std::lround(texture_->height() * uvRect_.height)));
}

bool TextureImage::GetFrame(Frame& f) const {
    if (!texture_) return false;
    f.u0 = uvRect_.x;
    f.v0 = uvRect_.y;
    f.u1 = uvRect_.x + uvRect_.width;
    f.v1 = uvRect_.y + uvRect_.height;
    const float tw = std::max(1, texture_->width()), th = std::max(1, texture_->height());
    f.border = border_;
    // Borders are divided by the whole texture's size, not the shown part's: 8 pixels on a
    // 64-pixel width become 0.125. The minimum of 1 above prevents division by zero.
    f.borderUV = {border_.x / tw, border_.y / th, border_.z / tw, border_.w / th};
    f.size = {tw * uvRect_.width, th * uvRect_.height};
    return true;
}
