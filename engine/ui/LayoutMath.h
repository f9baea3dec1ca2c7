#pragma once
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

/// Small numeric helpers of the widget kit: pivots, springs and rectangle constraints.
class LayoutMath {
public:
    /// Fraction of the rectangle (0..1 from the left, 0..1 from the bottom) a pivot sits at;
    /// pivot is a Widget::Pivot value.
    static Vector2 GetPivotOffset(int pivot);
    /// Blend factor of a spring of `strength` over `deltaTime` seconds (0..1, frame-rate independent).
    static float SpringLerp(float strength, float deltaTime);
    static Vector3 SpringLerp(Vector3 from, Vector3 to, float strength, float deltaTime);
    /// Decays a velocity (units per second) over deltaTime and returns the distance it covers meanwhile.
    static Vector3 SpringDampen(Vector3& velocity, float strength, float deltaTime);
    /// Offset that moves the content range [minRect, maxRect] so that it stays inside the area
    /// (content smaller than the area) or covers it (content larger), per axis.
    static Vector2 ConstrainRect(Vector2 minRect, Vector2 maxRect, Vector2 minArea, Vector2 maxArea);
};
