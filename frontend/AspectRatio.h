#pragma once
#include "engine/core/Vector2.h"

/// The smallest whole-number ratio pair of a screen size (1920 x 1080 gives (16, 9)).
class AspectRatio {
public:
    /// Ratio steps tried before giving up.
    static constexpr int kMaxSteps = 1000;
    /// (width part, height part); (0, 0) for a height or width of 0 or less, or when no pair is
    /// found within kMaxSteps.
    static Vector2 GetAspectRatio(int x, int y);
};
