#pragma once
#include <memory>

#include "engine/core/Rect.h"
#include "engine/ui/SpriteBase.h"

/// A widget showing a whole texture (a picture, a render texture), or the part uvRect selects.
class TextureImage : public SpriteBase {
public:
    std::shared_ptr<Texture> mainTexture() const override { return texture_; }
    void setMainTexture(std::shared_ptr<Texture> t);
    /// Part of the texture shown (0..1, v up).
    Rect uvRect() const { return uvRect_; }
    void setUvRect(Rect r);
    /// Borders kept unscaled when sliced (left, bottom, right, top), texture pixels.
    Vector4 border() const { return border_; }
    void setBorder(Vector4 b);
    /// Sets the widget's size to the texture's (shown part's) pixel size.
    void SnapToNativeSize();

protected:
    bool GetFrame(Frame& f) const override;

private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
    Vector4 border_;
};
