/*
 * Holds a raw 0..1 value and shows it through a foreground widget and a thumb. setValue compares
 * the snapped values before and after, and on a change calls ForceUpdate and then runs onChange;
 * ScreenToValue goes the other way, from a screen point to a value. The foreground's full size is
 * recorded on the first ForceUpdate that finds one, because stretching overwrites the widget's own
 * size.
 */
#include "engine/ui/ProgressBar.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/SpriteBase.h"
#include "engine/ui/Widget.h"

ProgressBar* ProgressBar::current = nullptr;

float ProgressBar::value() const {
    // Five steps make four intervals: a raw 0.6 becomes round(2.4) / 4 = 0.5.
    if (numberOfSteps > 1) return std::round(raw_ * (numberOfSteps - 1)) / (numberOfSteps - 1);
    return raw_;
}

void ProgressBar::setValue(float v) {
    const float before = value();
    raw_ = Math::Clamp01(v);
    // The raw value is kept even if the snapped one stays the same; with five steps, going from
    // 0.5 to 0.6 is silent.
    if (value() == before) return;
    ForceUpdate();
    // The guard is shared by all bars: a value set from inside an onChange list updates that bar's
    // look but runs no further callbacks.
    if (!current) {
        current = this;
        BoundCall::Execute(onChange);
        current = nullptr;
    }
}

void ProgressBar::Start() { ForceUpdate(); }

void ProgressBar::ForceUpdate() {
    const float v = value();
    const bool horizontal = fillDirection == FillDirection::LeftToRight || fillDirection == FillDirection::RightToLeft;
    const bool inverted = fillDirection == FillDirection::RightToLeft || fillDirection == FillDirection::TopToBottom;
    Widget* fg = foregroundWidget.get();
    if (fg) {
        // Must happen before the first resize below, or the full size would be an already
        // shortened one.
        if (!sized_) {
            sized_ = true;
            fullWidth_ = fg->width();
            fullHeight_ = fg->height();
        }
        auto* sprite = dynamic_cast<SpriteBase*>(fg);
        if (sprite && sprite->type() == SpriteBase::Type::Filled) {
            // Only straight fills take the bar's direction; other fill shapes keep theirs and
            // receive just the amount.
            if (sprite->fillDirection() == SpriteBase::FillDirection::Horizontal ||
                sprite->fillDirection() == SpriteBase::FillDirection::Vertical) {
                sprite->setFillDirection(horizontal ? SpriteBase::FillDirection::Horizontal
                                                    : SpriteBase::FillDirection::Vertical);
                sprite->setInvert(inverted);
            }
            sprite->setFillAmount(v);
        } else if (horizontal) {
            // A full width of 200 at 0.25 gives 50; the floor of 2 holds even at value 0.
            fg->setWidth(std::max(2, static_cast<int>(std::lround(fullWidth_ * v))));
        } else {
            fg->setHeight(std::max(2, static_cast<int>(std::lround(fullHeight_ * v))));
        }
    }
    if (Transform* th = thumb.get()) {
        Widget* ref = backgroundWidget ? backgroundWidget.get() : fg;
        if (!ref) return;
        std::array<Vector3, 4> c = ref->worldCorners();
        if (ref == fg && sized_) {
            // The foreground shrinks with the value: measure from its full rectangle.
            Vector2 po = fg->pivotOffset();
            // Local coordinates start at the pivot: centred with a full width of 200, the
            // rectangle runs from -100 to 100.
            float x0 = -po.x * fullWidth_, y0 = -po.y * fullHeight_;
            const Matrix4x4& m = fg->transform()->localToWorldMatrix();
            c = {m.MultiplyPoint3x4({x0, y0, 0}), m.MultiplyPoint3x4({x0, y0 + fullHeight_, 0}),
                 m.MultiplyPoint3x4({x0 + fullWidth_, y0 + fullHeight_, 0}), m.MultiplyPoint3x4({x0 + fullWidth_, y0, 0})};
        }
        const float t = inverted ? 1.0f - v : v;
        // With corners ordered bottom-left, top-left, top-right, bottom-right, a and b are the
        // midpoints of the left and right edges, or of the bottom and top ones.
        Vector3 a = horizontal ? (c[0] + c[1]) * 0.5f : (c[0] + c[3]) * 0.5f;
        Vector3 b = horizontal ? (c[3] + c[2]) * 0.5f : (c[1] + c[2]) * 0.5f;
        th->setPosition(Vector3::Lerp(a, b, t));
    }
}

float ProgressBar::ScreenToValue(Vector2 screenPos) {
    Widget* ref = backgroundWidget ? backgroundWidget.get() : foregroundWidget.get();
    if (!ref) return value();
    Vector3 local = ref->transform()->InverseTransformPoint(ScreenRoot::ScreenToWorld(screenPos));
    Vector2 po = ref->pivotOffset();
    // Uses the recorded size for the foreground, as its current width follows the value being
    // computed.
    const float w = static_cast<float>(ref == foregroundWidget.get() && sized_ ? fullWidth_ : ref->width());
    const float h = static_cast<float>(ref == foregroundWidget.get() && sized_ ? fullHeight_ : ref->height());
    float t;
    // Adding the pivot offset measures from the left or bottom edge: centred and 200 wide, local x
    // 50 gives (50 + 100) / 200 = 0.75, or 0.25 from right to left.
    switch (fillDirection) {
        case FillDirection::LeftToRight: t = (local.x + po.x * w) / w; break;
        case FillDirection::RightToLeft: t = 1.0f - (local.x + po.x * w) / w; break;
        case FillDirection::BottomToTop: t = (local.y + po.y * h) / h; break;
        default: t = 1.0f - (local.y + po.y * h) / h; break;
    }
    return Math::Clamp01(t);
}
