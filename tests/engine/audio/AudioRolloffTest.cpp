/*
 * Tests the distance and panning arithmetic on its own, with no audio device or engine. Gain turns
 * a distance into a volume for the chosen rolloff mode, BlendedGain softens it by the spatial
 * blend, and PanPosition gives the direction to place the source in OpenAL coordinates. The tables
 * cover the ordinary range and the edges where a division or a normalisation would break down.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioRolloff.h"

TEST(AudioRolloffTest, DistanceGain) {
    const AnimationCurve curve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.2f);
    const AnimationCurve none;
    // Logarithmic is min / distance with the distance held between min and max, so 500 with max 50
    // gives 1 / 50 = 0.02. Linear at 6 is (11 - 6) / (11 - 1) = 0.5. Custom looks up distance /
    // max: 25 / 50 on a curve from 1 to 0.2 gives 0.6.
    struct Case {
        const char* name;
        AudioRolloffMode mode;
        float distance, minD, maxD;
        const AnimationCurve* curve;
        float expected;
    } cases[] = {
        {"log inside min", AudioRolloffMode::Logarithmic, 0.5f, 1, 50, &none, 1.0f},
        {"log at twice min", AudioRolloffMode::Logarithmic, 2.0f, 1, 50, &none, 0.5f},
        {"log held beyond max", AudioRolloffMode::Logarithmic, 500.0f, 1, 50, &none, 0.02f},
        {"linear at min", AudioRolloffMode::Linear, 1.0f, 1, 11, &none, 1.0f},
        {"linear midway", AudioRolloffMode::Linear, 6.0f, 1, 11, &none, 0.5f},
        {"linear past max", AudioRolloffMode::Linear, 20.0f, 1, 11, &none, 0.0f},
        {"linear max below min", AudioRolloffMode::Linear, 3.0f, 5, 2, &none, 1.0f},
        {"custom at half max", AudioRolloffMode::Custom, 25.0f, 1, 50, &curve, 0.6f},
        {"custom past the last key holds", AudioRolloffMode::Custom, 90.0f, 1, 50, &curve, 0.2f},
        {"custom without curve is logarithmic", AudioRolloffMode::Custom, 4.0f, 1, 50, &none, 0.25f},
        {"negative distance", AudioRolloffMode::Linear, -3.0f, 1, 11, &none, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AudioRolloff::Gain(c.mode, c.distance, c.minD, c.maxD, *c.curve), c.expected, 1e-5f) << c.name;
    }
    const AnimationCurve loud = AnimationCurve::Constant(0.0f, 1.0f, 3.0f);
    EXPECT_FLOAT_EQ(AudioRolloff::Gain(AudioRolloffMode::Custom, 10, 1, 50, loud), 1.0f);  // clamped to 0..1
}

TEST(AudioRolloffTest, SpatialBlendMixesGainAndDirection) {
    EXPECT_FLOAT_EQ(AudioRolloff::BlendedGain(0.2f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(AudioRolloff::BlendedGain(0.2f, 1.0f), 0.2f);
    EXPECT_FLOAT_EQ(AudioRolloff::BlendedGain(0.2f, 0.5f), 0.6f);

    // The direction is a normalised mix of straight ahead and the true direction, with z flipped
    // for OpenAL. Half right mixes to (0.5, 0, -0.5), which normalises to 0.7071 each. Half behind
    // cancels to zero and must stay zero, not become NaN.
    struct Case {
        const char* name;
        Vector3 local;
        float blend;
        Vector3 expected;
    } cases[] = {
        {"flat is straight ahead", {5, 0, 0}, 0.0f, {0, 0, -1}},
        {"right of the listener", {3, 0, 0}, 1.0f, {1, 0, 0}},
        {"ahead maps to OpenAL -z", {0, 0, 2}, 1.0f, {0, 0, -1}},
        {"above", {0, 4, 0}, 1.0f, {0, 1, 0}},
        {"half way to the right", {1, 0, 0}, 0.5f, {0.70710678f, 0, -0.70710678f}},
        {"half blended behind: centred", {0, 0, -1}, 0.5f, {0, 0, 0}},
        {"at the listener", {0, 0, 0}, 1.0f, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        const Vector3 p = AudioRolloff::PanPosition(c.local, c.blend);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.name;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << c.name;
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f) << c.name;
    }
}
