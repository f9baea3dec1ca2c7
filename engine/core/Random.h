#pragma once
#include <cstdint>

#include "engine/core/Vector3.h"

/// The game's seedable random source (one generator for the whole process).
class Random {
public:
    /// Reseeds the generator; a run with the same seed draws the same numbers.
    static void InitState(uint32_t seed);
    /// Uniform in [0, 1].
    static float value();
    /// Uniform float in [min, max].
    static float Range(float min, float max);
    /// Uniform int in [min, max); min when max <= min.
    static int Range(int min, int max);
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
};
