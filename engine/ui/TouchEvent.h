#pragma once
#include "engine/core/Vector2.h"

/// One pointer event for the touch router, in screen pixels with the origin at the bottom-left
/// (y up). The input layer (or a test) queues these with TouchRouter::QueueEvent.
struct TouchEvent {
    enum class Phase { Began, Moved, Ended, Canceled, Hover };
    /// Touch finger id; the mouse uses TouchRouter::kMouseId.
    int id = 0;
    Phase phase = Phase::Began;
    Vector2 position;
    /// A mouse pointer: it hovers, and drags start after the mouse threshold.
    bool isMouse = false;
};
