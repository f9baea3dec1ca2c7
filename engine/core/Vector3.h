/*
 * Value type for 3D positions, directions and velocities, with the geometry helpers built on it.
 * Dot, Cross and sqrMagnitude() are the base: angles, projections and clamping derive from them.
 * Helpers that divide by a length test for a near-zero one first, while the plain division
 * operators do not. SmoothDamp is the one helper with state, which the caller keeps in velocity
 * between calls.
 */
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Vector2.h"

/// A 3D vector in metres (or m/s); +x right, +y up, +z forward.
struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0) {}
    // Explicit, so a 2D value does not silently become a point on the z = 0 plane.
    constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    /// Equality within 1e-5 in length, as the designer's engine compares vectors.
    bool operator==(Vector3 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    bool operator!=(Vector3 o) const { return !(*this == o); }
    // Index 0 is x, 1 is y and anything else is z, without a range check.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    explicit operator Vector2() const { return {x, y}; }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return Math::Sqrt(sqrMagnitude()); }
    /// Unit vector; zero for a near-zero vector.
    Vector3 normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
    bool isFinite() const { return Math::IsFinite(x) && Math::IsFinite(y) && Math::IsFinite(z); }

    // Returns a new vector, whereas the member without arguments changes the object in place.
    // Lengths up to 1e-5 give zero, so callers must not assume unit length.
    static Vector3 Normalize(Vector3 v) {
        float m = v.magnitude();
        return m > 1e-5f ? v / m : zero();
    }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: Cross(right, up) is forward, and swapping the arguments flips the sign.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Works per component, so the result can mix both inputs, as when growing the lower corner of
    // a bounding box.
    static Vector3 Min(Vector3 a, Vector3 b) { return {Math::Min(a.x, b.x), Math::Min(a.y, b.y), Math::Min(a.z, b.z)}; }
    static Vector3 Max(Vector3 a, Vector3 b) { return {Math::Max(a.x, b.x), Math::Max(a.y, b.y), Math::Max(a.z, b.z)}; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { t = Math::Clamp01(t); return a + (b - a) * t; }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
        Vector3 d = target - cur;
        float m = d.magnitude();
        // Also covers a zero distance, which would divide by zero below when maxDelta is negative.
        if (m <= maxDelta || m == 0.0f) return target;
        return cur + d / m * maxDelta;
    }
    /// Unsigned angle in degrees (0..180); 0 when either vector is zero.
    static float Angle(Vector3 from, Vector3 to) {
        float denom = Math::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        // Rounding can push the cosine of parallel vectors just past 1, where Acos would return
        // NaN.
        float d = Math::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
        return Math::Acos(d) * Math::Rad2Deg;
    }
    /// Angle in degrees, signed by the rotation about axis (positive turns from towards to about axis).
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        float a = Angle(from, to);
        // The cross product gives the turning direction and the axis decides its sign. From
        // forward to right about up, the cross is (0, 1, 0), so the angle is +90; swapped, it is
        // -90. A zero dot, as for opposite vectors, keeps the positive angle.
        float s = Dot(axis, Cross(from, to));
        return s < 0.0f ? -a : a;
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        float sq = v.sqrMagnitude();
        // Comparing squares saves the square root for vectors already short enough. (3, 4, 0) with
        // limit 2.5 has 25 > 6.25 and becomes (1.5, 2, 0).
        if (sq > maxLength * maxLength) return v / Math::Sqrt(sq) * maxLength;
        return v;
    }
    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        float sq = Dot(onNormal, onNormal);
        if (sq < Math::Epsilon) return zero();
        // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto
        // (2, 0, 0) gives 2 * (6 / 4) = 3 along x.
        return onNormal * (Dot(v, onNormal) / sq);
    }
    // Removes the part along the normal; a near-zero normal returns v unchanged.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
    // The normal must have unit length, or the bounce is scaled wrongly. (1, -1, 0) against up
    // gives (1, 1, 0).
    static Vector3 Reflect(Vector3 dir, Vector3 normal) { return dir - normal * (2.0f * Dot(normal, dir)); }
    // Pass the same velocity variable on each call; it is read and rewritten, and resetting it
    // breaks the smooth motion.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                              float deltaTime);
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime) {
        return SmoothDamp(current, target, velocity, smoothTime, Math::Infinity, deltaTime);
    }
};
inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// Advances a critically damped spring by one step, easing towards target without oscillating. A
// larger smoothTime makes the approach slower.
inline Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                                   float maxSpeed, float deltaTime) {
    // The floor keeps the division for omega finite when smoothTime is zero or negative.
    smoothTime = Math::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    Vector3 originalTo = target;
    // Limits speed by limiting the distance being chased: maxSpeed 10 and smoothTime 0.5 allow 5
    // units. The target is then moved to that distance, which is why originalTo was saved first.
    change = ClampMagnitude(change, maxSpeed * smoothTime);
    target = current - change;
    Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * e;
    Vector3 output = target + (change + temp) * e;
    // A positive dot means the output has passed the real target. It then snaps there and the
    // velocity becomes zero, so the next call starts at rest.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        velocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : zero();
    }
    return output;
}
