#include "engine/ui/LayoutMath.h"

#include <cmath>

#include "engine/core/Math.h"

Vector2 LayoutMath::GetPivotOffset(int pivot) {
    // Pivots run TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight.
    const int col = pivot % 3;
    const int row = pivot / 3;
    return {col * 0.5f, 1.0f - row * 0.5f};
}

float LayoutMath::SpringLerp(float strength, float deltaTime) {
    if (deltaTime > 1.0f) deltaTime = 1.0f;
    if (deltaTime <= 0.0f) return 0.0f;
    // A per-millisecond blend of 0.001 * strength, compounded; the closed form stays stable at any frame rate.
    const float perMs = Math::Clamp01(0.001f * strength);
    const float ms = std::round(deltaTime * 1000.0f);
    return 1.0f - std::pow(1.0f - perMs, ms);
}

Vector3 LayoutMath::SpringLerp(Vector3 from, Vector3 to, float strength, float deltaTime) {
    return Vector3::LerpUnclamped(from, to, SpringLerp(strength, deltaTime));
}

Vector3 LayoutMath::SpringDampen(Vector3& velocity, float strength, float deltaTime) {
    if (deltaTime > 1.0f) deltaTime = 1.0f;
    if (deltaTime <= 0.0f) return Vector3::zero();
    // Exponential decay v(t) = v0 e^(-k t); the distance is its integral over the frame.
    const float k = Math::Max(strength, 0.001f);
    const float decay = std::exp(-k * deltaTime);
    Vector3 moved = velocity * ((1.0f - decay) / k);
    velocity = velocity * decay;
    return moved;
}

Vector2 LayoutMath::ConstrainRect(Vector2 minRect, Vector2 maxRect, Vector2 minArea, Vector2 maxArea) {
    Vector2 offset;
    for (int axis = 0; axis < 2; ++axis) {
        float lo = axis == 0 ? minRect.x : minRect.y;
        float hi = axis == 0 ? maxRect.x : maxRect.y;
        float areaLo = axis == 0 ? minArea.x : minArea.y;
        float areaHi = axis == 0 ? maxArea.x : maxArea.y;
        float o = 0.0f;
        if (hi - lo > areaHi - areaLo) {
            // Larger content must cover the area: no gap at either edge.
            if (lo > areaLo) o = areaLo - lo;
            else if (hi < areaHi) o = areaHi - hi;
        } else {
            // Smaller content must stay inside.
            if (lo < areaLo) o = areaLo - lo;
            else if (hi > areaHi) o = areaHi - hi;
        }
        (axis == 0 ? offset.x : offset.y) = o;
    }
    return offset;
}
