#pragma once
#include "engine/core/Vector2.h"

/// Touch and mouse notifications the touch router sends to the object under the touch. A behaviour
/// that wants them inherits this next to Behaviour; only enabled behaviours of active objects
/// receive them. TouchRouter::activePointer describes the touch during each call.
class TouchReceiver {
public:
    virtual ~TouchReceiver() = default;
    /// Pressed and released over the same object without dragging.
    virtual void OnClick() {}
    /// Touch went down (true) or up (false) on the object it started on.
    virtual void OnPress(bool pressed) { (void)pressed; }
    /// The mouse entered (true) or left (false) the object.
    virtual void OnHover(bool isOver) { (void)isOver; }
    /// The object became (true) or stopped being (false) the selected one.
    virtual void OnSelect(bool selected) { (void)selected; }
    /// The touch moved past the drag threshold; sent once per touch.
    virtual void OnDragStart() {}
    /// Movement of a dragging touch since the last frame, in screen pixels.
    virtual void OnDrag(Vector2 delta) { (void)delta; }
    /// A dragging touch was released; TouchRouter::activePointer->totalDelta is the whole drag.
    virtual void OnDragEnd() {}
    /// Mouse wheel over the object (positive away from the user).
    virtual void OnScroll(float delta) { (void)delta; }
};
