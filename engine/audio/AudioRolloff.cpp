/*
 * Computes distance gain and panner position from plain numbers, clamping bad ranges first so that
 * the divisions below hold.
 */
#include "engine/audio/AudioRolloff.h"

#include <algorithm>
#include <cmath>

float AudioRolloff::Gain(AudioRolloffMode mode, float distance, float minDistance, float maxDistance, const AnimationCurve& curve) {
    const float minD = std::max(minDistance, 0.0f);
    const float maxD = std::max(maxDistance, minD);
    const float d = std::max(distance, 0.0f);
    switch (mode) {
    case AudioRolloffMode::Linear:
        if (d <= minD) return 1.0f;
        // Equal distances would divide by zero, so the fade becomes a hard cut just past minD.
        if (maxD <= minD) return 0.0f;
        return 1.0f - (std::min(d, maxD) - minD) / (maxD - minD);
    case AudioRolloffMode::Custom:
        if (curve.length() > 0) {
            // The curve's x is a fraction of maxD and is not capped, so at twice maxD it is
            // evaluated at 2.
            const float x = maxD > 0.0f ? d / maxD : 1.0f;
            return std::clamp(curve.Evaluate(x), 0.0f, 1.0f);
        }
        [[fallthrough]];
    case AudioRolloffMode::Logarithmic:
        if (d <= minD || minD <= 0.0f) return d <= minD ? 1.0f : 0.0f;
        // With minD 1 and maxD 500, distance 4 gives 0.25, and anything past 500 stays at 0.002.
        return minD / std::min(d, maxD);
    }
    return 1.0f;
}

Vector3 AudioRolloff::PanPosition(Vector3 listenerLocal, float spatialBlend) {
    const Vector3 ahead(0.0f, 0.0f, -1.0f);
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    const float d = listenerLocal.magnitude();
    if (blend <= 0.0f || d < 1e-5f) return ahead;
    // Our +z ahead is OpenAL's -z.
    const Vector3 dir(listenerLocal.x / d, listenerLocal.y / d, -listenerLocal.z / d);
    const Vector3 p = ahead * (1.0f - blend) + dir * blend;
    const float m = p.magnitude();
    // Half-blended and straight behind: no direction left, which OpenAL plays centred.
    return m < 1e-5f ? Vector3(0.0f, 0.0f, 0.0f) : p / m;
}
