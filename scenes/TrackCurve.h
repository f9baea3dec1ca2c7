#pragma once
#include <vector>

#include "engine/core/Vector3.h"

/// The road's centre line: a Catmull-Rom curve through the designer's control points, resampled
/// at an even spacing along its length. Closed curves join the last point back to the first.
class TrackCurve {
public:
    struct Sample {
        Vector3 position;
        Vector3 forward;  // unit tangent in the driving direction
        Vector3 right;    // unit, horizontal, to the driver's right
        float distance = 0;
    };

    /// spacing: metres between samples (the last gap of an open curve may be shorter).
    TrackCurve(const std::vector<Vector3>& controlPoints, bool closed, float spacing);

    bool closed() const { return closed_; }
    /// Length in metres.
    float length() const { return length_; }
    const std::vector<Sample>& samples() const { return samples_; }
    /// The interpolated sample at a distance (wrapped on a closed curve, clamped on an open one).
    Sample At(float distance) const;
    /// Heading of the tangent at a distance, degrees (0 along +z, 90 along +x).
    float HeadingAt(float distance) const;

private:
    bool closed_;
    float length_ = 0;
    std::vector<Sample> samples_;
};
