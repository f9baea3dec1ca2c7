/*
 * Resolves what a rect takes from its surroundings: the alpha and parent rect it inherits, and the
 * sides its anchors dictate. Inherited values are cached, the alpha by frame number and a shared
 * epoch, the parent by the transform's version. Anchors go through SideValue and SidesOf into the
 * parent's local space, and UpdateAnchors hands the four results to the virtual OnAnchor, where a
 * subclass applies them.
 */
#include "engine/ui/LayoutRect.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/ScreenRoot.h"

unsigned LayoutRect::alphaEpoch_ = 1;

float LayoutRect::finalAlpha() {
    const int frame = Time::frameCount();
    // Both keys must match: the epoch catches an alpha that changed after this value was cached in
    // the same frame.
    if (alphaFrame_ == frame && alphaSeen_ == alphaEpoch_) return finalAlpha_;
    LayoutRect* p = parentRect();
    // Recurses up the rects, each caching its own product: 0.5 under a parent with a final alpha
    // of 0.5 gives 0.25.
    finalAlpha_ = alpha() * (p ? p->finalAlpha() : 1.0f);
    alphaFrame_ = frame;
    alphaSeen_ = alphaEpoch_;
    return finalAlpha_;
}

LayoutRect* LayoutRect::parentRect() {
    Transform* t = transform();
    // A null result is cached too, so a rect with no rect above it searches again only when the
    // version differs.
    if (parentVersion_ != t->version()) {
        parentRect_ = nullptr;
        for (Transform* p = t->parent(); p; p = p->parent())
            if (LayoutRect* r = p->gameObject()->GetComponent<LayoutRect>()) {
                parentRect_ = r;
                break;
            }
        parentVersion_ = t->version();
    }
    return parentRect_.get();
}

bool LayoutRect::isAnchored() const {
    return !leftAnchor.target.empty() || !rightAnchor.target.empty() || !bottomAnchor.target.empty() ||
           !topAnchor.target.empty();
}

void LayoutRect::OnEnable() {
    alphaFrame_ = -1;
    InvalidateParent();
    if (updateAnchors == AnchorUpdate::OnEnable) anchorsPending_ = true;
}

void LayoutRect::Start() {
    // Gives the OnStart mode its single application, made by the next UpdateAnchorsIfNeeded.
    anchorsPending_ = true;
}

void LayoutRect::SetAnchor(Transform* target, int left, int bottom, int right, int top) {
    leftAnchor.Set(target, 0.0f, left);
    bottomAnchor.Set(target, 0.0f, bottom);
    rightAnchor.Set(target, 1.0f, right);
    topAnchor.Set(target, 1.0f, top);
    anchorsPending_ = true;
}

void LayoutRect::UpdateAnchorsIfNeeded(int frame) {
    (void)frame;
    if (!isAnchored()) return;
    if (updateAnchors == AnchorUpdate::OnUpdate || anchorsPending_) {
        // Cleared before applying, so a SetAnchor made from within OnAnchor stays pending for the
        // next call.
        anchorsPending_ = false;
        UpdateAnchors();
    }
}

namespace {
// Left, bottom, right, top of a target in the space of `into` (null: world).
struct Sides {
    float l, b, r, t;
};
Sides SidesOf(Transform* target, Transform* into) {
    std::array<Vector3, 4> c;
    LayoutRect* rect = target ? target->gameObject()->GetComponent<LayoutRect>() : nullptr;
    if (rect) {
        c = rect->worldCorners();
    } else if (target && !target->gameObject()->GetComponent<ScreenRoot>()) {
        // A plain object counts as a single point, so `relative` has no effect and only `absolute`
        // shifts the side.
        Vector3 p = target->position();
        c = {p, p, p, p};
    } else {
        c = ScreenRoot::ScreenWorldCorners();
    }
    // Starts inside out so that the first corner sets all four sides; a target rotated relative to
    // `into` yields its bounding box.
    Sides s{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
            std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (Vector3 w : c) {
        Vector3 p = into ? into->InverseTransformPoint(w) : w;
        s.l = std::min(s.l, p.x);
        s.r = std::max(s.r, p.x);
        s.b = std::min(s.b, p.y);
        s.t = std::max(s.t, p.y);
    }
    return s;
}
// NaN tells OnAnchor to leave the side alone. For a target spanning 100 to 300, relative 0.5 and
// absolute -10 give 100 + 200 * 0.5 - 10 = 190.
float SideValue(const LayoutRect::AnchorPoint& a, Transform* into, bool horizontal) {
    if (a.target.empty()) return std::numeric_limits<float>::quiet_NaN();
    Transform* t = a.target.get();
    if (!t) return std::numeric_limits<float>::quiet_NaN();  // target destroyed: keep the side
    Sides s = SidesOf(t, into);
    float lo = horizontal ? s.l : s.b;
    float hi = horizontal ? s.r : s.t;
    return lo + (hi - lo) * a.relative + static_cast<float>(a.absolute);
}
}  // namespace

void LayoutRect::UpdateAnchors() {
    Transform* parent = transform()->parent();
    OnAnchor(SideValue(leftAnchor, parent, true), SideValue(bottomAnchor, parent, false),
             SideValue(rightAnchor, parent, true), SideValue(topAnchor, parent, false));
}
