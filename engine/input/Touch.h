#pragma once
#include "engine/core/Vector2.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger (or the mouse, as touch 0). Positions are window pixels with the origin at the
/// bottom-left corner and y up, as the designer's engine reports them.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    /// Movement since the previous frame, pixels.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};
