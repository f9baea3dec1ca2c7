/*
 * Holds a box as centre and half sizes, and derives its corners on demand.
 */
#pragma once
#include "engine/core/Vector3.h"

/// Axis-aligned box by centre and extents (half sizes).
struct Bounds {
    Vector3 center{}, extents{};
    Bounds() = default;
    Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 mn, Vector3 mx) {
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }
    // Rebuilds the box from its widened corners: centre 0 and size 2, grown to x = 3, spans -1 to
    // 3, so centre.x is 1 and extents.x 2.
    void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    bool Contains(Vector3 p) const {
        Vector3 a = min(), b = max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
};
