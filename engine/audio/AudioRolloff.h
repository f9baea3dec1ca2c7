#pragma once
#include "engine/core/AnimationCurve.h"
#include "engine/core/Vector3.h"

/// How a 3D source fades with distance.
enum class AudioRolloffMode {
    Logarithmic,  // minDistance / distance, held beyond maxDistance
    Linear,       // 1 at minDistance down to 0 at maxDistance
    Custom,       // a designer curve over distance / maxDistance
};

/// The distance and panning maths that OpenAL has no equivalent for (spatial blend, designer
/// rolloff curves). Pure functions, so tests and benchmarks call them directly.
class AudioRolloff {
public:
    /// Distance gain 0..1 at `distance` metres. An empty custom curve falls back to logarithmic.
    static float Gain(AudioRolloffMode mode, float distance, float minDistance, float maxDistance, const AnimationCurve& curve);
    /// Gain of a source blended between flat (blend 0: no distance fade) and fully positional.
    static float BlendedGain(float distanceGain, float spatialBlend) { return 1.0f + (distanceGain - 1.0f) * spatialBlend; }
    /// Where to put a source for OpenAL's panner, in OpenAL's listener space (+x right, +y up,
    /// -z ahead) at unit distance: straight ahead for blend 0, the true direction for blend 1.
    /// `listenerLocal` is the source position in the listener's frame (+z ahead).
    static Vector3 PanPosition(Vector3 listenerLocal, float spatialBlend);
};
