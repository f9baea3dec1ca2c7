/*
 * Turns control points into evenly spaced samples along a smooth curve and answers queries by
 * distance along it. The constructor does all the heavy work: it traces the curve finely, adds up
 * its length, places the samples, and then derives directions from neighbouring samples. At relies
 * on the equal spacing to find its sample by division instead of a search, and HeadingAt builds on
 * At.
 */
#include "scenes/TrackCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
// Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 just shape the bend, so the curve passes through
// the control points.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}
}  // namespace

// spacing must be above zero, because the length is divided by it.
TrackCurve::TrackCurve(const std::vector<Vector3>& pts, bool closed, float spacing) : closed_(closed) {
    const int n = static_cast<int>(pts.size());
    if (n < (closed ? 3 : 2)) throw std::invalid_argument("a centre line needs at least 3 points (2 when open)");
    // Lets segments ask for points past either end. With 5 closed points, -1 becomes 4 and 5
    // becomes 0; an open line repeats its end point.
    auto at = [&](int i) {
        if (closed) return pts[static_cast<size_t>(((i % n) + n) % n)];
        return pts[static_cast<size_t>(std::clamp(i, 0, n - 1))];
    };
    // Dense polyline first, then even resampling by arc length.
    constexpr int kSub = 24;
    std::vector<Vector3> dense;
    const int segments = closed ? n : n - 1;
    for (int s = 0; s < segments; ++s)
        for (int k = 0; k < kSub; ++k)
            dense.push_back(CatmullRom(at(s - 1), at(s), at(s + 1), at(s + 2), static_cast<float>(k) / kSub));
    // The loop stops at t = 23/24 of the last segment, so the end point is added here. On a closed
    // curve that is the first point, which brings the closing stretch into the length.
    dense.push_back(closed ? pts.front() : pts.back());
    std::vector<float> cum(dense.size(), 0.0f);
    for (size_t i = 1; i < dense.size(); ++i) cum[i] = cum[i - 1] + Vector3::Distance(dense[i - 1], dense[i]);
    length_ = cum.back();
    // The spacing is adjusted to fit a whole number of steps: 103 m at 5 m gives 21 steps of about
    // 4.9 m. A closed curve gets no second sample at its start.
    int count = std::max(2, static_cast<int>(std::round(length_ / spacing)));
    const float step = length_ / static_cast<float>(count);
    if (!closed) ++count;  // both ends
    // j carries over between samples because d never decreases, and the loop bound keeps j + 1 a
    // valid index.
    size_t j = 0;
    for (int i = 0; i < count; ++i) {
        float d = std::min(step * static_cast<float>(i), length_);
        while (j + 1 < cum.size() - 1 && cum[j + 1] < d) ++j;
        float seg = cum[j + 1] - cum[j];
        // Two dense points at the same place give a segment of zero length, which must not be
        // divided by.
        float t = seg > 0 ? (d - cum[j]) / seg : 0.0f;
        Sample s;
        s.position = Vector3::LerpUnclamped(dense[j], dense[j + 1], t);
        s.distance = d;
        samples_.push_back(s);
    }
    const size_t m = samples_.size();
    for (size_t i = 0; i < m; ++i) {
        // The tangent runs from the previous sample to the next. The ends wrap on a closed curve;
        // on an open one they use the end sample itself.
        Vector3 prev = (i == 0) ? (closed ? samples_[m - 1].position : samples_[0].position) : samples_[i - 1].position;
        Vector3 next = (i + 1 == m) ? (closed ? samples_[0].position : samples_[m - 1].position) : samples_[i + 1].position;
        Vector3 f = (next - prev).normalized();
        samples_[i].forward = f;
        samples_[i].right = Vector3::Cross(Vector3::up(), f).normalized();
    }
}

TrackCurve::Sample TrackCurve::At(float distance) const {
    // With a length of 100, a closed curve turns -10 into 90 and 230 into 30.
    float d = closed_ ? distance - std::floor(distance / length_) * length_ : std::clamp(distance, 0.0f, length_);
    // Must match the constructor's step: a closed curve has as many gaps as samples, an open one
    // has one fewer.
    const float step = closed_ ? length_ / static_cast<float>(samples_.size())
                               : length_ / static_cast<float>(samples_.size() - 1);
    // Rounding, or a distance at the very end, could give an index past the last sample. The next
    // sample is then the first one on a closed curve, or the same one on an open curve.
    size_t i = std::min(static_cast<size_t>(d / step), samples_.size() - 1);
    size_t k = i + 1;
    if (k >= samples_.size()) k = closed_ ? 0 : i;
    float t = std::clamp((d - samples_[i].distance) / step, 0.0f, 1.0f);
    const Sample& a = samples_[i];
    const Sample& b = samples_[k];
    Sample s;
    s.position = Vector3::LerpUnclamped(a.position, b.position, t);
    s.forward = Vector3::LerpUnclamped(a.forward, b.forward, t).normalized();
    s.right = Vector3::Cross(Vector3::up(), s.forward).normalized();
    s.distance = d;
    return s;
}

float TrackCurve::HeadingAt(float distance) const {
    Vector3 f = At(distance).forward;
    // x comes first so that the angle is measured from +z. Results lie in -180..180, so heading
    // along -x gives -90, not 270.
    return std::atan2(f.x, f.z) * 57.2957795f;
}
