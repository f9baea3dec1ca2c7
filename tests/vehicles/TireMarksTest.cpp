// The tyre-mark rings (points, quads, fade) and the bias curve that sets a mark's strength.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "tests/engine/core/EngineFixture.h"
#include "vehicles/render/CommonTools.h"
#include "vehicles/wheels/TireMarksRenderer.h"

namespace {

TEST(BiasedLerpTest, CurveTable) {
    struct Case {
        float x, bias, expected;
    } cases[] = {
        {0.3f, 0.5f, 0.3f},    // 0.5 is the identity
        {-0.3f, 0.5f, -0.3f},  // mirrored for negative x
        {0.5f, 0.25f, 0.25f},  // exponent ln 0.25 / ln 0.5 = 2
        {-0.5f, 0.25f, -0.25f},
        {0.5f, 0.75f, 0.75f},  // above 0.5: 1 - (1 - x)^2
        {0.0f, 0.75f, 0.0f},
        {1.0f, 0.25f, 1.0f},
        {1.5f, 0.25f, 1.0f},   // beyond 1 holds 1
        {0.4f, 0.0f, 0.0f},    // a bias of 0 flattens everything below 1
        {0.4f, 1.0f, 1.0f},    // and a bias of 1 lifts everything above 0
    };
    for (const Case& c : cases) {
        CommonTools::BiasLerpContext ctx;
        EXPECT_NEAR(CommonTools::BiasedLerp(c.x, c.bias, ctx), c.expected, 1e-5f) << "x " << c.x << " bias " << c.bias;
    }
}

TEST(BiasedLerpTest, ConstantBiasReusesTheCachedExponent) {
    CommonTools::BiasLerpContext ctx;
    CommonTools::BiasedLerp(0.5f, 0.25f, ctx);
    EXPECT_FLOAT_EQ(ctx.lastBias, 0.25f);
    EXPECT_NEAR(ctx.lastExponent, 2.0f, 1e-5f);
    ctx.lastExponent = 3.0f;  // the cache is what the next call with the same bias uses
    EXPECT_NEAR(CommonTools::BiasedLerp(0.5f, 0.25f, ctx), 0.125f, 1e-6f);
}

class TireMarksTest : public EngineFixture {
protected:
    TireMarksRenderer* marks = nullptr;
    const Vector3 up = Vector3::up();

    void Make(int maxMarks, float fade = 0.5f) {
        GameObject* go = GameObject::Create("TireMarks");
        go->SetActive(false);
        marks = go->AddComponent<TireMarksRenderer>();
        marks->maxMarks = maxMarks;
        marks->fadeOutRange = fade;
        marks->mode = TireMarksRenderer::Mode::AlwaysMark;
        go->SetActive(true);
    }
    // One trail along +z, a point every metre, full strength (pressure 1 with the neutral bias).
    int Trail(int points, int last = -1, float z0 = 0) {
        for (int i = 0; i < points; ++i) last = marks->AddMark({0, 0, z0 + static_cast<float>(i)}, up, 1, 1, 0.4f, last);
        return last;
    }
    float Alpha(int vertex) const { return marks->mesh()->colors[static_cast<size_t>(vertex)].a; }
};

TEST_F(TireMarksTest, PointsCloserThanMinDistanceKeepThePreviousIndex) {
    Make(64);
    const int first = marks->AddMark({0, 0, 0}, up, 1, 1, 0.4f, -1);
    ASSERT_EQ(first, 0);
    EXPECT_EQ(marks->AddMark({0, 0, 0.05f}, up, 1, 1, 0.4f, first), first);
    EXPECT_EQ(marks->AddMark({0.03f, 0, 0.06f}, up, 1, 1, 0.4f, first), first);
    EXPECT_EQ(marks->markCount(), 1);
    EXPECT_EQ(marks->segmentCount(), 0);
    EXPECT_EQ(marks->AddMark({0, 0, 0.5f}, up, 1, 1, 0.4f, first), 1);
    EXPECT_EQ(marks->segmentCount(), 1);
}

TEST_F(TireMarksTest, FirstSegmentSpansFromTheTrailStartWithItsEdges) {
    Make(16);
    const int a = marks->AddMark({0, 0, 0}, up, 1, 1, 0.4f, -1);
    marks->AddMark({0, 0, 1}, up, 1, 1, 0.4f, a);
    const auto& first = marks->markPoint(0);
    const auto& second = marks->markPoint(1);
    // Driving along +z with the normal up, the side is cross(+z, up) = -x; lifted 2 cm.
    EXPECT_NEAR(first.posl.x, -0.2f, 1e-5f);
    EXPECT_NEAR(first.posr.x, 0.2f, 1e-5f);
    EXPECT_NEAR(first.posl.y, 0.02f, 1e-6f);
    EXPECT_NEAR(second.posl.z, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(first.tangent.x, second.tangent.x);
    marks->UpdateMesh();
    const auto& v = marks->mesh()->vertices;
    EXPECT_NEAR(v[0].z, 0.0f, 1e-6f);
    EXPECT_NEAR(v[2].z, 1.0f, 1e-6f);
    // Quads not yet filled collapse onto the first vertex.
    EXPECT_EQ(v[4], v[0]);
    EXPECT_EQ(v.back(), v[0]);
}

TEST_F(TireMarksTest, SkidModeNeedsSlipAlwaysMarkOnlyLoad) {
    Make(16);
    marks->mode = TireMarksRenderer::Mode::Skid;
    EXPECT_EQ(marks->AddMark({0, 0, 0}, up, 0.8f, 0.0f, 0.4f, -1), -1) << "no slip, no mark";
    EXPECT_EQ(marks->markCount(), 0);
    EXPECT_EQ(marks->AddMark({0, 0, 0}, up, 0.8f, 0.5f, 0.4f, -1), 0);
    EXPECT_NEAR(marks->markPoint(0).intensity, 0.4f, 1e-5f) << "load 0.8 x slip 0.5";
    marks->mode = TireMarksRenderer::Mode::AlwaysMark;
    EXPECT_EQ(marks->AddMark({5, 0, 0}, up, 0.8f, 0.0f, 0.4f, -1), 1);
    EXPECT_NEAR(marks->markPoint(1).intensity, 0.8f, 1e-5f);
    EXPECT_EQ(marks->AddMark({9, 0, 0}, up, 0.0f, 1.0f, 0.4f, -1), -1) << "no load, no mark";
}

TEST_F(TireMarksTest, OldestHalfOfTheRingFadesOnceItIsMoreThanHalfFull) {
    Make(1024);
    int last = Trail(513);  // 512 quads: nothing fades yet
    marks->UpdateMesh();
    EXPECT_FLOAT_EQ(Alpha(0), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(4 * 511 + 3), 1.0f);
    last = Trail(512, last, 513);  // 1024 quads: the ring is full
    marks->UpdateMesh();
    const float k = 512;
    EXPECT_FLOAT_EQ(Alpha(0), 0.0f) << "the oldest quad starts from nothing";
    EXPECT_NEAR(Alpha(2), 1.0f / k, 1e-6f);
    EXPECT_NEAR(Alpha(4 * 256), 256.0f / k, 1e-5f);
    EXPECT_NEAR(Alpha(4 * 511 + 2), 1.0f / k + 511.0f / k, 1e-5f);
    EXPECT_FLOAT_EQ(Alpha(4 * 512), 1.0f) << "the newer half keeps its strength";
    // The 1025th quad overwrites the oldest slot; the fade moves on by one.
    const Vector3 before = marks->mesh()->vertices[0];
    marks->AddMark({0, 0, 1025}, up, 1, 1, 0.4f, last);
    marks->UpdateMesh();
    EXPECT_EQ(marks->segmentCount(), 1025);
    EXPECT_NE(marks->mesh()->vertices[0], before);
    EXPECT_NEAR(marks->mesh()->vertices[2].z, 1025.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Alpha(4), 0.0f) << "quad 1 is the oldest now";
    EXPECT_FLOAT_EQ(Alpha(0), 1.0f) << "the newest quad (slot 0) keeps its strength";
    EXPECT_NEAR(Alpha(4 * 512), 511.0f / k, 1e-5f) << "the fade now ends one quad later";
}

TEST_F(TireMarksTest, FadeRangeIsClampedToTheRing) {
    struct Case {
        float range;
        float oldestEndAlpha;  // the oldest quad's far end with a full ring of 16
    } cases[] = {{2.0f, 1.0f / 16}, {1.0f, 1.0f / 16}, {-1.0f, 1.0f}, {0.0f, 1.0f}};
    for (const Case& c : cases) {
        Engine::Get().ResetForTests();
        Make(16, c.range);
        Trail(17);
        marks->UpdateMesh();
        EXPECT_NEAR(Alpha(2), c.oldestEndAlpha, 1e-6f) << "range " << c.range;
    }
}

TEST_F(TireMarksTest, ARingBreakEndsTheTrailAndClearEmptiesBoth) {
    Make(10);  // 20 points
    const int last = Trail(3);
    Trail(25, -1, 100);  // the first trail's points are overwritten
    const int count = marks->segmentCount();
    marks->AddMark({0, 0, 3}, up, 1, 1, 0.4f, last);  // its previous point left the ring
    EXPECT_EQ(marks->segmentCount(), count) << "no quad to a point that is gone";
    marks->Clear();
    EXPECT_EQ(marks->markCount(), 0);
    EXPECT_EQ(marks->segmentCount(), 0);
    EXPECT_EQ(marks->mesh()->vertices[5], Vector3::zero());
}

TEST_F(TireMarksTest, SettingUpEnforcesTenQuadsAndAnInactiveRendererMarksNothing) {
    Make(3);
    EXPECT_EQ(marks->segmentArraySize(), 10);
    EXPECT_EQ(marks->markArraySize(), 20);
    EXPECT_EQ(TireMarksRenderer::Instance, marks);
    marks->setEnabled(false);
    EXPECT_EQ(marks->AddMark({0, 0, 0}, up, 1, 1, 0.4f, -1), -1);
    Object::DestroyImmediate(marks->gameObject());
    EXPECT_EQ(TireMarksRenderer::Instance, nullptr);
}

}  // namespace
