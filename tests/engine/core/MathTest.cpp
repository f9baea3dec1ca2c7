/*
 * Fixes the numeric conventions of the maths types: how values round, clamp and wrap, what
 * degenerate input returns, which way rotations turn, and how curves behave at and beyond their
 * keys. The tests are independent calls on plain values, with no engine running. Vectors are
 * compared component by component within a tolerance, since trigonometry leaves small rounding
 * errors.
 */
#include <gtest/gtest.h>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"

namespace {
void ExpectVec(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, ScalarConventions) {
    // Halves go to the even neighbour: 0.5 to 0, 1.5 and 2.5 both to 2.
    struct Case { float v; int rounded; } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-2.5f, -2}, {3.5f, 4}, {2.4f, 2}};
    for (auto c : cases) EXPECT_EQ(Math::RoundToInt(c.v), c.rounded) << c.v;
    EXPECT_EQ(Math::Sign(0.0f), 1.0f);
    EXPECT_EQ(Math::Sign(-0.1f), -1.0f);
    // The weight 2 is clamped to 1 here and taken as it is in the next line, which gives 20.
    EXPECT_EQ(Math::Lerp(0, 10, 2), 10);
    EXPECT_EQ(Math::LerpUnclamped(0, 10, 2), 20);
    // An empty range would mean dividing by zero; the answer is 0.
    EXPECT_EQ(Math::InverseLerp(3, 3, 7), 0);
    EXPECT_EQ(Math::InverseLerp(0, 10, 15), 1);
    // Goes the short way round: 350 plus half of 20 is 360, and the result isn't wrapped to 0.
    EXPECT_FLOAT_EQ(Math::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Math::Repeat(-1, 3), 2);
    // Runs up to 3 and then back: 4 is one past the turn, so 3 - 1 = 2.
    EXPECT_FLOAT_EQ(Math::PingPong(4, 3), 2);
    EXPECT_FLOAT_EQ(Math::MoveTowards(0, 10, 3), 3);
    EXPECT_TRUE(Math::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Math::Approximately(1.0f, 1.001f));
}

TEST(Math, SmoothDampConvergesWithoutOvershoot) {
    float v = 0, x = 0;
    for (int i = 0; i < 200; ++i) {
        // v carries the velocity from call to call. 200 steps of 0.02 make 4 seconds, over 13
        // smoothing times.
        x = Math::SmoothDamp(x, 10, v, 0.3f, 0.02f);
        EXPECT_LE(x, 10.0f);
    }
    EXPECT_NEAR(x, 10, 1e-3f);
}

TEST(Vector3Test, AnglesAndNormalisation) {
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::right()), 90, 1e-4f);
    // Turning +z towards +x is positive about +y.
    EXPECT_GT(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 0);
    EXPECT_LT(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), 0);
    EXPECT_EQ(Vector3(1e-7f, 0, 0).normalized(), Vector3::zero());
    ExpectVec(Vector3::ClampMagnitude({3, 4, 0}, 1), {0.6f, 0.8f, 0});
    ExpectVec(Vector3::ProjectOnPlane({1, 1, 0}, Vector3::up()), {1, 0, 0});
}

TEST(QuaternionTest, EulerOrderAndRotationSense) {
    // Left-handed sense: a positive yaw turns +z to +x, and a positive pitch tips it down.
    ExpectVec(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectVec(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    // z first, then x, then y.
    Quaternion q = Quaternion::Euler(30, 40, 50);
    // The rightmost factor acts first.
    Quaternion manual = Quaternion::AngleAxis(40, Vector3::up()) * Quaternion::AngleAxis(30, Vector3::right()) *
                        Quaternion::AngleAxis(50, Vector3::forward());
    EXPECT_TRUE(q == manual);
    ExpectVec(q.eulerAngles(), {30, 40, 50}, 1e-2f);
    // Angles come back in 0..360, so -10 reads as 350.
    ExpectVec(Quaternion::Euler(-10, 200, 0).eulerAngles(), {350, 200, 0}, 1e-2f);
}

TEST(QuaternionTest, LookRotationSlerpInverse) {
    Quaternion q = Quaternion::LookRotation(Vector3::right());
    ExpectVec(q * Vector3::forward(), Vector3::right());
    ExpectVec(q * Vector3::up(), Vector3::up());
    Quaternion tilted = Quaternion::LookRotation({0, 0, 1}, {1, 1, 0});
    ExpectVec(tilted * Vector3::up(), Vector3(1, 1, 0).normalized());
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()) == Quaternion::identity());
    Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(Quaternion::Angle(half, Quaternion::Euler(0, 45, 0)), 0, 1e-2f);
    ExpectVec(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3});
    ExpectVec(Quaternion::FromToRotation(Vector3::up(), Vector3::forward()) * Vector3::up(), Vector3::forward());
}

TEST(Matrix4x4Test, TRSAndInverse) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    // Scale, then rotate, then move: (0,0,1) becomes (0,0,2), then (2,0,0), then (3,2,3).
    ExpectVec(m.MultiplyPoint3x4({0, 0, 1}), {3, 2, 3});
    ExpectVec(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4({4, 5, 6})), {4, 5, 6});
}

TEST(AnimationCurveTest, HermiteBetweenKeysHoldsOutside) {
    AnimationCurve lin = AnimationCurve::Linear(0, 0, 2, 10);
    EXPECT_FLOAT_EQ(lin.Evaluate(1), 5);
    EXPECT_FLOAT_EQ(lin.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(lin.Evaluate(5), 10);
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    // With flat tangents the curve is 3t^2 - 2t^3, which at 0.1 is 0.028.
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f) << "flat tangents start slowly";
    AnimationCurve three({{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}});
    EXPECT_FLOAT_EQ(three.Evaluate(1), 1);
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0);
}
