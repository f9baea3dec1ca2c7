/*
 * Scrolls a panel's content by shifting its transform and its clip offset in opposite directions.
 * Press opens a drag, Drag turns pointer travel into movement and builds up a velocity, and the
 * release corrects any overshoot. LateUpdate then spends the remaining velocity, which Scroll also
 * feeds, until it drops below the stop speed. Spring and glide must not pull against each other:
 * Press, Scroll and SetDragAmount stop a running spring, and starting the spring from here clears
 * the momentum.
 */
#include "engine/ui/ScrollArea.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/LayoutMath.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/ScrollSpring.h"
#include "engine/ui/SnapToChild.h"
#include "engine/ui/TouchRouter.h"

namespace {
std::vector<ScrollArea*>& gScrollViews = *new std::vector<ScrollArea*>();  // immortal (see Panel)
// Decay rate of the glide per second, and the speed below which it stops (UI units per second).
constexpr float kMomentumDecay = 9.0f;
constexpr float kMomentumStop = 1.0f;
constexpr float kSpringBack = 13.0f;
}  // namespace

const std::vector<ScrollArea*>& ScrollArea::list() { return gScrollViews; }

Panel* ScrollArea::panel() { return GetComponent<Panel>(); }

// Measured afresh on each call by walking all child widgets, so cache the result within a
// calculation. Disabled widgets do not count, and without any enabled one a default Bounds comes
// back.
Bounds ScrollArea::bounds() {
    Bounds b;
    bool any = false;
    Transform* self = transform();
    for (Widget* w : GetComponentsInChildren<Widget>()) {
        if (!w->enabled()) continue;
        for (Vector3 c : w->worldCorners()) {
            Vector3 p = self->InverseTransformPoint(c);
            p.z = 0;
            if (!any) {
                // The first corner seeds the box; encapsulating into a default box instead would
                // pull the local origin into the bounds.
                b = Bounds(p, Vector3::zero());
                any = true;
            } else {
                b.Encapsulate(p);
            }
        }
    }
    return b;
}

bool ScrollArea::canMoveHorizontally() const {
    return movement == Movement::Horizontal || movement == Movement::Unrestricted ||
           (movement == Movement::Custom && customMovement.x != 0);
}

bool ScrollArea::canMoveVertically() const {
    return movement == Movement::Vertical || movement == Movement::Unrestricted ||
           (movement == Movement::Custom && customMovement.y != 0);
}

bool ScrollArea::shouldMoveHorizontally() {
    Panel* p = panel();
    if (!p) return false;
    float view = p->finalClipRegion().z;
    if (p->clipping == Panel::Clipping::SoftClip) view -= p->clipSoftness.x * 2.0f;
    // Rounding ignores a tiny excess: content 500.4 wide in a view of 500 gives 0 and counts as
    // fitting, while 500.6 gives 1 and scrolls.
    return std::lround(bounds().size().x - view) > 0;
}

bool ScrollArea::shouldMoveVertically() {
    Panel* p = panel();
    if (!p) return false;
    float view = p->finalClipRegion().w;
    if (p->clipping == Panel::Clipping::SoftClip) view -= p->clipSoftness.y * 2.0f;
    return std::lround(bounds().size().y - view) > 0;
}

Vector3 ScrollArea::TouchWorld() const {
    // Without a pointer the last position is returned, so Drag sees a zero offset and leaves the
    // content alone.
    return TouchRouter::activePointer ? ScreenRoot::ScreenToWorld(TouchRouter::activePointer->pos) : lastPos_;
}

void ScrollArea::DisableSpring() {
    if (ScrollSpring* sp = GetComponent<ScrollSpring>()) sp->setEnabled(false);
}

void ScrollArea::Press(bool pressed) {
    if (!isActiveAndEnabled()) return;
    if (pressed) {
        // The size checks run only with disableDragIfFits. If the content fits, pressed_ stays
        // false and the matching release is ignored as well.
        shouldMove_ = !disableDragIfFits ||
                      (canMoveHorizontally() && shouldMoveHorizontally()) || (canMoveVertically() && shouldMoveVertically());
        if (!shouldMove_) return;
        pressed_ = true;
        dragStarted_ = false;
        momentum_ = {};
        DisableSpring();
        lastPos_ = TouchWorld();
        return;
    }
    if (!pressed_) return;
    pressed_ = false;
    Panel* p = panel();
    // Only DragEffect::None asks for an instant correction here, but Momentum is also moved at
    // once inside RestrictWithinBounds, because only MomentumThenSpring uses the spring.
    if (restrictWithinPanel && p && p->hasCumulativeClipping())
        RestrictWithinBounds(dragEffect == DragEffect::None, canMoveHorizontally(), canMoveVertically());
    if (dragStarted_ && onDragFinished) onDragFinished();
    dragStarted_ = false;
    // Runs after the bounds correction so that its spring target replaces the one set there; both
    // use the same ScrollSpring component.
    if (SnapToChild* c = centerOnChild.get(); c && c->isActiveAndEnabled()) c->Recenter();
}

void ScrollArea::Drag() {
    if (!pressed_ || !shouldMove_ || !isActiveAndEnabled()) return;
    Vector3 pos = TouchWorld();
    Vector3 offset = pos - lastPos_;
    lastPos_ = pos;
    if (offset.sqrMagnitude() < 1e-8f) return;
    if (!dragStarted_) {
        // Set on the first real movement rather than on the press, so a plain tap raises neither
        // onDragStarted nor onDragFinished.
        dragStarted_ = true;
        if (onDragStarted) onDragStarted();
    }
    if (movement == Movement::Horizontal) offset.y = 0;
    else if (movement == Movement::Vertical) offset.x = 0;
    else if (movement == Movement::Custom) offset = {offset.x * customMovement.x, offset.y * customMovement.y, 0};
    offset.z = 0;

    if (dragEffect != DragEffect::None) {
        // The floor on the frame time prevents a division by zero and limits the speed a very
        // short frame can produce.
        const float dt = std::max(Time::unscaledDeltaTime(), 1.0f / 240.0f);
        // Blends 67% of the newest velocity into the old one to smooth out jitter. At
        // momentumAmount 35, 10 units in 1/60 s is 600 per second, so a drag from rest stores 402.
        momentum_ = Vector3::Lerp(momentum_, offset / dt * (momentumAmount / 35.0f), 0.67f);
    }
    Panel* p = panel();
    const bool clipped = restrictWithinPanel && p && p->hasCumulativeClipping();
    if (clipped && dragEffect == DragEffect::MomentumThenSpring) {
        // Past the edge the content follows at half speed, like a rubber band.
        Bounds b = bounds();
        // The correction that would bring the content back inside serves as the measure of
        // overshoot. Axes that cannot move are masked out, or content too small on a locked axis
        // could slow every drag.
        Vector3 c = p->CalculateConstrainOffset({b.min().x, b.min().y}, {b.max().x, b.max().y});
        if (!canMoveHorizontally()) c.x = 0;
        if (!canMoveVertically()) c.y = 0;
        if (c.magnitude() > 1.0f) {
            MoveAbsolute(offset * 0.5f);
            momentum_ *= 0.5f;
        } else {
            MoveAbsolute(offset);
        }
    } else {
        MoveAbsolute(offset);
    }
    if (clipped && dragEffect != DragEffect::MomentumThenSpring)
        RestrictWithinBounds(true, canMoveHorizontally(), canMoveVertically());
}

// Adds velocity instead of moving, so wheel steps accumulate and LateUpdate plays them out. A
// delta of 0.1 at momentumAmount 35 adds 35 units per second, downward if vertical movement is
// allowed, otherwise to the right.
void ScrollArea::Scroll(float delta) {
    if (!isActiveAndEnabled() || delta == 0) return;
    DisableSpring();
    Vector3 dir = canMoveVertically() ? Vector3{0, -1, 0} : Vector3{1, 0, 0};
    momentum_ += dir * (delta * momentumAmount * 10.0f);
}

void ScrollArea::MoveRelative(Vector3 relative) {
    Transform* t = transform();
    t->setLocalPosition(t->localPosition() + relative);
    // The clip offset must change by the opposite amount: moving the content up 50 lowers the clip
    // by 50, which holds the window still on screen.
    if (Panel* p = panel()) p->setClipOffset(p->clipOffset() - Vector2{relative.x, relative.y});
    UpdateScrollbars();
}

void ScrollArea::MoveAbsolute(Vector3 absolute) {
    Transform* t = transform();
    Transform* parent = t->parent();
    Vector3 a = parent ? parent->InverseTransformPoint(absolute) : absolute;
    Vector3 b = parent ? parent->InverseTransformPoint(Vector3::zero()) : Vector3::zero();
    // Subtracting the converted origin cancels the parent's translation and leaves a pure offset
    // in the parent's space.
    MoveRelative(a - b);
}

bool ScrollArea::RestrictWithinBounds(bool instant, bool horizontal, bool vertical) {
    Panel* p = panel();
    if (!p) return false;
    Bounds b = bounds();
    Vector3 c = p->CalculateConstrainOffset({b.min().x, b.min().y}, {b.max().x, b.max().y});
    if (!horizontal) c.x = 0;
    if (!vertical) c.y = 0;
    // The threshold is on the squared length, so corrections up to about 0.32 units are left
    // alone.
    if (c.sqrMagnitude() <= 0.1f) return false;
    if (!instant && dragEffect == DragEffect::MomentumThenSpring) {
        Vector3 target = transform()->localPosition() + c;
        // Whole units for the resting place; only x and y are rounded.
        target = {std::round(target.x), std::round(target.y), target.z};
        ScrollSpring::Begin(gameObject(), target, kSpringBack);
    } else {
        MoveRelative(c);
        if (std::fabs(c.x) > 0.01f) momentum_.x = 0;
        if (std::fabs(c.y) > 0.01f) momentum_.y = 0;
    }
    // A non-instant correction ends the glide on both axes, whereas an instant one above stops
    // only the axes it corrected.
    if (!instant) momentum_ = {};
    return true;
}

void ScrollArea::SetDragAmount(float x, float y) {
    Panel* p = panel();
    if (!p) return;
    DisableSpring();
    Bounds b = bounds();
    Vector4 clip = p->finalClipRegion();
    Vector2 soft = p->clipping == Panel::Clipping::SoftClip ? p->clipSoftness : Vector2{};
    const float hx = clip.z * 0.5f - soft.x, hy = clip.w * 0.5f - soft.y;
    // Clip centre that puts the view's left (top) edge on the content's left (top) edge at 0
    // and its right (bottom) edge on the content's at 1.
    const float cx = Math::LerpUnclamped(b.min().x + hx, b.max().x - hx, x);
    // The ends are swapped because y points up while the fraction counts from the top. For the x
    // axis, content from 0 to 1000 in a view 400 wide gives centres 200 to 800, so 0.5 lands on
    // 500.
    const float cy = Math::LerpUnclamped(b.max().y - hy, b.min().y + hy, y);
    Vector3 move{canMoveHorizontally() ? clip.x - cx : 0.0f, canMoveVertically() ? clip.y - cy : 0.0f, 0};
    MoveRelative(move);
    momentum_ = {};
}

void ScrollArea::ResetPosition() {
    if (!isActiveAndEnabled()) return;
    Vector2 pv = LayoutMath::GetPivotOffset(static_cast<int>(contentPivot));
    // Flips the pivot's y to match SetDragAmount, which counts from the top.
    SetDragAmount(pv.x, 1.0f - pv.y);
}

void ScrollArea::OnEnable() { gScrollViews.push_back(this); }

void ScrollArea::OnDisable() {
    std::erase(gScrollViews, this);
    // Press ignores a release while disabled, so the drag has to be dropped here or it would still
    // be open after re-enabling.
    pressed_ = false;
    momentum_ = {};
}

void ScrollArea::LateUpdate() {
    const float dt = Time::unscaledDeltaTime();
    if (pressed_) {
        // Holding still bleeds off the glide, so a stop-then-release does not fling.
        LayoutMath::SpringDampen(momentum_, kMomentumDecay, dt);
        return;
    }
    if (momentum_.magnitude() > kMomentumStop) {
        moving_ = true;
        Vector3 step = LayoutMath::SpringDampen(momentum_, kMomentumDecay, dt);
        MoveAbsolute(step);
        Panel* p = panel();
        if (restrictWithinPanel && p && p->hasCumulativeClipping()) {
            if (dragEffect == DragEffect::None) RestrictWithinBounds(true, canMoveHorizontally(), canMoveVertically());
            else RestrictWithinBounds(false, canMoveHorizontally(), canMoveVertically());
        }
        if (onMomentumMove) onMomentumMove();
    } else if (moving_) {
        // Reached once per glide. The correction above may have cleared the momentum to start a
        // spring, so onStoppedMoving can fire while the spring is still moving the content.
        moving_ = false;
        momentum_ = {};
        if (onStoppedMoving) onStoppedMoving();
    }
}
