#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widget.h"

class SnapToChild;
class Panel;

/// Scrolls the content of the clipping panel on its object: follows a dragging touch along its
/// axes, glides on with momentum after release and springs back inside the clip area
/// (MomentumThenSpring) or stops hard at the edges. Drags reach it through DragToScroll on
/// the content's colliders.
class ScrollArea : public Behaviour {
public:
    enum class Movement { Horizontal, Vertical, Unrestricted, Custom };
    enum class DragEffect { None, Momentum, MomentumThenSpring };

    Movement movement = Movement::Horizontal;
    DragEffect dragEffect = DragEffect::MomentumThenSpring;
    /// Keep the content within the clip area (springing back with MomentumThenSpring).
    bool restrictWithinPanel = true;
    /// Content that fits inside the view does not move.
    bool disableDragIfFits = false;
    /// Strength of the glide after release (35: the kit's usual feel).
    float momentumAmount = 35.0f;
    /// Allowed direction with Movement::Custom.
    Vector2 customMovement{1, 0};
    /// Which corner of the content ResetPosition aligns with the view's same corner.
    Widget::Pivot contentPivot = Widget::Pivot::TopLeft;
    std::function<void()> onDragStarted, onDragFinished, onMomentumMove, onStoppedMoving;
    /// Set by a SnapToChild on the content: recentres after each drag.
    Ref<SnapToChild> centerOnChild;

    Panel* panel();
    /// Bounds of every widget below, in the scroll view's local space.
    Bounds bounds();
    bool canMoveHorizontally() const;
    bool canMoveVertically() const;
    bool shouldMoveHorizontally();
    bool shouldMoveVertically();
    /// Velocity of the glide, UI units per second (world axes).
    Vector3 currentMomentum() const { return momentum_; }
    void setCurrentMomentum(Vector3 m) { momentum_ = m; }
    bool isDragging() const { return pressed_ && dragStarted_; }

    /// A touch went down (true) or up (false) on the content.
    void Press(bool pressed);
    /// Follows TouchRouter::activePointer since the last call.
    void Drag();
    /// Mouse wheel.
    void Scroll(float delta);
    /// Moves the content by a local offset (the clip area stays where it is on screen).
    void MoveRelative(Vector3 relative);
    /// Moves the content by a world offset.
    void MoveAbsolute(Vector3 absolute);
    /// Brings the content back within the clip area: at once (instant) or with a spring.
    /// True when it had to move.
    bool RestrictWithinBounds(bool instant) { return RestrictWithinBounds(instant, true, true); }
    bool RestrictWithinBounds(bool instant, bool horizontal, bool vertical);
    /// Puts the content back at its start (contentPivot corner at the view's corner).
    void ResetPosition();
    /// Scrolls to a fraction of the scrollable range on each axis (0, 0: left and top).
    void SetDragAmount(float x, float y);
    /// Stops a running ScrollSpring.
    void DisableSpring();
    /// Hook for scroll bars (none in this kit).
    void UpdateScrollbars() {}

    static const std::vector<ScrollArea*>& list();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    Vector3 TouchWorld() const;
    bool pressed_ = false;
    bool dragStarted_ = false;
    bool shouldMove_ = true;
    bool moving_ = false;
    Vector3 lastPos_;
    Vector3 momentum_;
};
