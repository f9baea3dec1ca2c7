/*
 * Finds the ratio by trying height parts upward from 1 until the matching width part is whole at
 * two decimals.
 */
#include "frontend/AspectRatio.h"

#include <cmath>

#include "engine/core/Log.h"

Vector2 AspectRatio::GetAspectRatio(int x, int y) {
    if (x <= 0 || y <= 0) {
        Log::Warning("aspect ratio of a " + std::to_string(x) + "x" + std::to_string(y) + " screen: no ratio");
        return {};
    }
    const float f = static_cast<float>(x) / static_cast<float>(y);
    // For 1920 x 1080, f is about 1.7778: i = 1 gives 1.78, no match, and i = 9 is the first to
    // give 16.00.
    for (int i = 1; i <= kMaxSteps; ++i) {
        const float v = f * static_cast<float>(i);
        // Two decimals in double precision, halves to even (the default rounding mode).
        const double twoDecimals = std::nearbyint(static_cast<double>(v) * 100.0) / 100.0;
        if (twoDecimals == std::nearbyint(v)) return {static_cast<float>(twoDecimals), static_cast<float>(i)};
    }
    return {};
}
