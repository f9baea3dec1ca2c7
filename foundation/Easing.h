/*
 * Blends from start to end along quadratic, quintic and sine curves, where In curves begin slowly
 * and Out curves finish slowly. The input is not clamped, so callers keep it within 0..1.
 */
#pragma once
#include <cmath>

namespace KelLib::Utils {
/// Easing curves from start to end for a value 0..1.
struct Easing {
    static float InQuad(float start, float end, float v) { return start + (end - start) * v * v; }
    // The product v * (v - 2) is negative here, hence the minus: 0 to 10 at 0.5 gives 7.5.
    static float OutQuad(float start, float end, float v) { return start - (end - start) * v * (v - 2.0f); }
    static float InQuint(float start, float end, float v) { return start + (end - start) * v * v * v * v * v; }
    static float InSine(float start, float end, float v) {
        return start + (end - start) * (1.0f - std::cos(v * 3.14159265f * 0.5f));
    }
    static float OutSine(float start, float end, float v) { return start + (end - start) * std::sin(v * 3.14159265f * 0.5f); }
};
}  // namespace KelLib::Utils
