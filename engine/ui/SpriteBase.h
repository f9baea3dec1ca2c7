#pragma once
#include "engine/ui/Widget.h"

/// Shared drawing of image widgets (atlas sprites and textures): simple (stretched), sliced
/// (borders kept, middle stretched), tiled, or filled (a part of the image shown by
/// fillAmount, horizontally, vertically or radially).
class SpriteBase : public Widget {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillDirection { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Type type() const { return type_; }
    void setType(Type t);
    FillDirection fillDirection() const { return fillDirection_; }
    void setFillDirection(FillDirection d);
    /// Part shown by a filled sprite, 0..1.
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f);
    /// Fill from the other side (right-to-left, top-down, counter-clockwise).
    bool invert() const { return invert_; }
    void setInvert(bool i);
    /// Sliced sprites draw their middle part.
    bool fillCenter = true;

protected:
    /// Where the image lies in its texture and how its borders map: UV corners (v up),
    /// borders in UI units and in UV (left, bottom, right, top), native size in UI units.
    struct Frame {
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        Vector4 border;
        Vector4 borderUV;
        Vector2 size;
    };
    /// The image to draw; false when there is none (nothing is drawn).
    virtual bool GetFrame(Frame& f) const = 0;
    void OnFill(std::vector<WidgetVertex>& verts) override;

private:
    void FillSimple(std::vector<WidgetVertex>& v, const Frame& f, Vector4 d, Color c) const;
    void FillSliced(std::vector<WidgetVertex>& v, const Frame& f, Vector4 d, Color c) const;
    void FillTiled(std::vector<WidgetVertex>& v, const Frame& f, Vector4 d, Color c) const;
    void FillFilled(std::vector<WidgetVertex>& v, const Frame& f, Vector4 d, Color c) const;

    Type type_ = Type::Simple;
    FillDirection fillDirection_ = FillDirection::Radial360;
    float fillAmount_ = 1.0f;
    bool invert_ = false;
};
