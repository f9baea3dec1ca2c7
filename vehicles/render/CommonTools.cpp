/*
 * Computes a power curve whose exponent is chosen so that an input of 0.5 yields the bias, and
 * extends it symmetrically to negative inputs.
 */
#include "vehicles/render/CommonTools.h"

#include <cmath>

namespace {
// -1 / ln 2 in single precision, as the exponent is computed with it.
constexpr float kMinusInvLn2 = -1.44269504f;
}  // namespace

float CommonTools::BiasWithContext(float x, float bias, BiasLerpContext& context) {
    if (x <= 0.0f) return 0.0f;
    if (x >= 1.0f) return 1.0f;
    if (bias == context.lastBias) return std::pow(x, context.lastExponent);
    if (bias <= 0.0f) return 0.0f;
    if (bias >= 1.0f) return 1.0f;
    if (bias == 0.5f) return x;
    // A bias of 0.25 gives exponent 2, so x = 0.5 becomes 0.25.
    context.lastExponent = std::log(bias) * kMinusInvLn2;
    context.lastBias = bias;
    return std::pow(x, context.lastExponent);
}

float CommonTools::BiasedLerp(float x, float bias, BiasLerpContext& context) {
    const float ax = std::fabs(x);
    // Biases above 0.5 reuse the lower curve, turned around: x = 0.5 with bias 0.75 gives 1 - 0.25
    // = 0.75.
    const float r = bias <= 0.5f ? BiasWithContext(ax, bias, context)
                                 : 1.0f - BiasWithContext(1.0f - ax, 1.0f - bias, context);
    return x < 0.0f ? -r : r;
}
