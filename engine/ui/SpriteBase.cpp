/*
 * Turns an image frame supplied by the subclass into widget quads, four vertices each. OnFill asks
 * for the frame, takes the widget's rectangle (x, y is the lower left corner, z, w the upper
 * right) and passes both to the filler for the current type. The fillers only append to the vertex
 * list, and add nothing when there is nothing to show. The setters flag the widget as changed only
 * when the value really differs.
 */
#include "engine/ui/SpriteBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace {
// Corners run lower left, upper left, upper right, lower right; (u0, v0) belongs to (x0, y0).
void Quad(std::vector<WidgetVertex>& v, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
          Color c) {
    v.push_back({{x0, y0}, {u0, v0}, c});
    v.push_back({{x0, y1}, {u0, v1}, c});
    v.push_back({{x1, y1}, {u1, v1}, c});
    v.push_back({{x1, y0}, {u1, v0}, c});
}
}  // namespace

void SpriteBase::setType(Type t) {
    if (t == type_) return;
    type_ = t;
    SetChanged();
}
void SpriteBase::setFillDirection(FillDirection d) {
    if (d == fillDirection_) return;
    fillDirection_ = d;
    SetChanged();
}
void SpriteBase::setFillAmount(float f) {
    f = Math::Clamp01(f);
    if (f == fillAmount_) return;
    fillAmount_ = f;
    SetChanged();
}
void SpriteBase::setInvert(bool i) {
    if (i == invert_) return;
    invert_ = i;
    SetChanged();
}

void SpriteBase::OnFill(std::vector<WidgetVertex>& verts) {
    Frame f;
    if (!GetFrame(f)) return;
    const Vector4 d = drawingDimensions();
    const Color c = drawColor();
    switch (type_) {
        case Type::Simple: FillSimple(verts, f, d, c); break;
        case Type::Sliced: FillSliced(verts, f, d, c); break;
        case Type::Tiled: FillTiled(verts, f, d, c); break;
        case Type::Filled: FillFilled(verts, f, d, c); break;
    }
}

void SpriteBase::FillSimple(std::vector<WidgetVertex>& v, const Frame& f, Vector4 d, Color c) const {
    Quad(v, d.x, d.y, d.z, d.w, f.u0, f.v0, f.u1, f.v1, c);
}

void SpriteBase::FillSliced(std::vector<WidgetVertex>& v, const Frame& f, Vector4 d, Color c) const {
    float bl = f.border.x, bb = f.border.y, br = f.border.z, bt = f.border.w;
    const float w = d.z - d.x, h = d.w - d.y;
    // A widget smaller than its borders squeezes them proportionally.
    if (bl + br > w && bl + br > 0) {
        // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and the
        // middle column has no width.
        const float k = w / (bl + br);
        bl *= k;
        br *= k;
    }
    if (bb + bt > h && bb + bt > 0) {
        const float k = h / (bb + bt);
        bb *= k;
        bt *= k;
    }
    const float xs[4] = {d.x, d.x + bl, d.z - br, d.z};
    const float ys[4] = {d.y, d.y + bb, d.w - bt, d.w};
    // The UV cuts keep the full border even when it was squeezed, so it is drawn smaller rather
    // than cropped.
    const float us[4] = {f.u0, f.u0 + f.borderUV.x, f.u1 - f.borderUV.z, f.u1};
    const float vs[4] = {f.v0, f.v0 + f.borderUV.y, f.v1 - f.borderUV.w, f.v1};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            if (xs[col + 1] - xs[col] <= 0 || ys[row + 1] - ys[row] <= 0) continue;
            Quad(v, xs[col], ys[row], xs[col + 1], ys[row + 1], us[col], vs[row], us[col + 1], vs[row + 1], c);
        }
}

void SpriteBase::FillTiled(std::vector<WidgetVertex>& v, const Frame& f, Vector4 d, Color c) const {
    // The floor of 2 units keeps the step positive, so the loops end even for a frame with no
    // size.
    const float tw = std::max(f.size.x, 2.0f), th = std::max(f.size.y, 2.0f);
    for (float y = d.y; y < d.w - 0.01f; y += th) {
        const float y1 = std::min(y + th, d.w);
        const float vv1 = f.v0 + (f.v1 - f.v0) * ((y1 - y) / th);
        for (float x = d.x; x < d.z - 0.01f; x += tw) {
            const float x1 = std::min(x + tw, d.z);
            // The last tile is cropped, not squeezed: 100 units with tiles of 40 give 40, 40 and
            // 20, and the 20 shows half the u range.
            const float uu1 = f.u0 + (f.u1 - f.u0) * ((x1 - x) / tw);
            Quad(v, x, y, x1, y1, f.u0, f.v0, uu1, vv1, c);
        }
    }
}

void SpriteBase::FillFilled(std::vector<WidgetVertex>& v, const Frame& f, Vector4 d, Color c) const {
    const float amount = fillAmount_;
    if (amount <= 0.001f) return;
    auto uvAt = [&](float x, float y) {
        return Vector2{f.u0 + (f.u1 - f.u0) * (x - d.x) / (d.z - d.x), f.v0 + (f.v1 - f.v0) * (y - d.y) / (d.w - d.y)};
    };
    if (fillDirection_ == FillDirection::Horizontal || fillDirection_ == FillDirection::Vertical) {
        float x0 = d.x, x1 = d.z, y0 = d.y, y1 = d.w;
        if (fillDirection_ == FillDirection::Horizontal) {
            if (invert_) x0 = d.z - (d.z - d.x) * amount;
            else x1 = d.x + (d.z - d.x) * amount;
        } else {
            if (invert_) y0 = d.w - (d.w - d.y) * amount;
            else y1 = d.y + (d.w - d.y) * amount;
        }
        // UVs follow the cut rectangle, so the image is uncovered rather than squashed: at 0.25 a
        // sprite from x 0 to 200 shows 0 to 50, or 150 to 200 when inverted.
        Vector2 a = uvAt(x0, y0), b = uvAt(x1, y1);
        Quad(v, x0, y0, x1, y1, a.x, a.y, b.x, b.y, c);
        return;
    }
    if (amount >= 0.999f && fillDirection_ == FillDirection::Radial360) {
        FillSimple(v, f, d, c);
        return;
    }
    // Radial: a fan of triangles (quads with a doubled corner) from the centre to the rectangle's
    // edge, clockwise from the start direction (counter-clockwise when inverted).
    Vector2 centre;
    // Degrees run counter-clockwise from the right, so 90 is up. A quarter turns about the lower
    // left corner from up to right, a half about the bottom middle from left over the top to
    // right.
    float start, span;
    switch (fillDirection_) {
        case FillDirection::Radial90: centre = {d.x, d.y}; start = 90; span = 90; break;
        case FillDirection::Radial180: centre = {(d.x + d.z) * 0.5f, d.y}; start = 180; span = 180; break;
        default: centre = {(d.x + d.z) * 0.5f, (d.y + d.w) * 0.5f}; start = 90; span = 360; break;
    }
    const float dir = invert_ ? 1.0f : -1.0f;
    if (invert_ && fillDirection_ != FillDirection::Radial360) start -= span;  // sweep back from the other end
    const float sweep = span * amount;
    // Finds where a ray from the centre leaves the rectangle: the nearest side along its direction
    // gives t. Sides almost parallel to the ray are skipped; otherwise the rounding error in cos
    // at 90 degrees would give a distance of 0 when the centre lies on that side.
    auto edgePoint = [&](float deg) {
        const float r = deg * Math::Deg2Rad;
        const Vector2 dv{std::cos(r), std::sin(r)};
        float t = 1e9f;
        if (dv.x > 1e-6f) t = std::min(t, (d.z - centre.x) / dv.x);
        if (dv.x < -1e-6f) t = std::min(t, (d.x - centre.x) / dv.x);
        if (dv.y > 1e-6f) t = std::min(t, (d.w - centre.y) / dv.y);
        if (dv.y < -1e-6f) t = std::min(t, (d.y - centre.y) / dv.y);
        return Vector2{centre.x + dv.x * t, centre.y + dv.y * t};
    };
    // Cuts at the corners keep the outer edge of each triangle on one straight side. On a square
    // at half of Radial360 the corners lie 45, 135, 225 and 315 degrees along the sweep; the first
    // two fall inside, giving 0, 45, 135, 180 and three triangles.
    std::vector<float> breaks{0.0f, sweep};
    const Vector2 corners[4] = {{d.x, d.y}, {d.x, d.w}, {d.z, d.w}, {d.z, d.y}};
    for (Vector2 k : corners) {
        // Radial90 pivots on a corner, which has no direction from itself.
        if ((k - centre).sqrMagnitude() < 1e-6f) continue;
        float a = std::atan2(k.y - centre.y, k.x - centre.x) * Math::Rad2Deg;
        // Adding 720 keeps the value positive, as fmod keeps the sign of its input.
        float rel = std::fmod(((a - start) * dir) + 720.0f, 360.0f);
        if (rel > 0.01f && rel < sweep - 0.01f) breaks.push_back(rel);
    }
    std::sort(breaks.begin(), breaks.end());
    const Vector2 uc = uvAt(centre.x, centre.y);
    for (size_t i = 0; i + 1 < breaks.size(); ++i) {
        Vector2 p0 = edgePoint(start + dir * breaks[i]);
        Vector2 p1 = edgePoint(start + dir * breaks[i + 1]);
        Vector2 t0 = uvAt(p0.x, p0.y), t1 = uvAt(p1.x, p1.y);
        v.push_back({{centre.x, centre.y}, uc, c});
        v.push_back({{p0.x, p0.y}, t0, c});
        v.push_back({{p1.x, p1.y}, t1, c});
        v.push_back({{p1.x, p1.y}, t1, c});
    }
}
