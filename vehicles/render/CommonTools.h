#pragma once

/// Small shared curves of the effects code.
class CommonTools {
public:
    /// The last bias seen and its exponent, so that a constant bias costs no logarithm.
    class BiasLerpContext {
    public:
        float lastBias = -1.0f;
        float lastExponent = 0.0f;
    };

    /// The bias curve: x for a bias of 0.5, bent towards 0 below it and towards 1 above it,
    /// mirrored for negative x.
    static float BiasedLerp(float x, float bias, BiasLerpContext& context);
    /// x raised to ln(b)/ln(0.5) (0 for x <= 0, 1 for x >= 1); the exponent is cached in `context`.
    static float BiasWithContext(float x, float bias, BiasLerpContext& context);
};
