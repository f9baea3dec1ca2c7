#include <gtest/gtest.h>

#include "engine/boot/EngineSubsystems.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "race/TunelSetter.h"
#include "race/TunelTrigger.h"
#include "tests/engine/core/EngineFixture.h"

namespace {
// A tunnel of two overlapping light zones along z (0..22 m and 18..40 m) under a sun at full
// strength, and a body driven through it by teleporting.
class TunnelLightTest : public EngineFixture {
protected:
    Light* sun = nullptr;
    TunelSetter* setter = nullptr;
    Rigidbody* body = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        EngineSubsystems::Start({.physics = true});
        Physics::ResetLayerCollisionMatrix();
        Physics::setGravity(Vector3::zero());
        sun = GameObject::Create("Sun")->AddComponent<Light>();
        sun->intensity = 1.0f;
        sun->shadowStrength = 0.8f;
        // Built inactive, as a scene is, so the setter wakes with its light already set.
        GameObject* tunnel = GameObject::Create("Tunnels");
        tunnel->SetActive(false);
        setter = tunnel->AddComponent<TunelSetter>();
        setter->sceneLight = sun;
        for (float z : {11.0f, 29.0f}) {
            GameObject* zone = GameObject::Create("Zone", tunnel->transform());
            zone->transform()->setPosition({0, 0, z});
            zone->AddComponent<BoxCollider>(Vector3{8, 6, 22})->setTrigger(true);
            zone->AddComponent<TunelTrigger>();
        }
        GameObject* car = GameObject::Create("Car");
        car->transform()->setPosition({0, 0, -30});
        car->AddComponent<BoxCollider>(Vector3{1.8f, 1.4f, 4});
        body = car->AddComponent<Rigidbody>();
        tunnel->SetActive(true);
        Frames(1);
    }
    // Moves the car and runs two steps: the zones hear it enter, then stay.
    void DriveTo(float z) {
        body->Teleport({0, 0, z});
        Frames(2);
    }
};
}  // namespace

TEST_F(TunnelLightTest, OverlappingZonesKeepTheLightDarkUntilTheCarLeavesBoth) {
    EXPECT_FLOAT_EQ(setter->targetStrength, 0.8f) << "the light's own values, taken when enabled";
    EXPECT_FLOAT_EQ(setter->targetIntensity, 1.0f);
    DriveTo(5);  // first zone
    EXPECT_FLOAT_EQ(setter->targetIntensity, 0.4f);
    EXPECT_FLOAT_EQ(setter->targetStrength, 0.0f);
    DriveTo(20);  // both zones
    EXPECT_EQ(setter->triggers.size(), 2u);
    DriveTo(35);  // left the first, still in the second
    EXPECT_EQ(setter->triggers.size(), 1u);
    EXPECT_FLOAT_EQ(setter->targetIntensity, 0.4f) << "still inside the tunnel";
    Frames(60);
    EXPECT_NEAR(sun->intensity, 0.4f, 1e-4) << "the light has reached the tunnel's value";
    EXPECT_NEAR(sun->shadowStrength, 0.0f, 1e-4);
    DriveTo(80);  // out of both
    EXPECT_TRUE(setter->triggers.empty());
    EXPECT_FLOAT_EQ(setter->targetIntensity, 1.0f);
    EXPECT_FLOAT_EQ(setter->targetStrength, 0.8f);
}

TEST_F(TunnelLightTest, TheLightMovesAtItsSmoothnessPerSecond) {
    DriveTo(5);
    const float before = sun->intensity;
    Frames(5);  // 0.1 s at 2 per second: 0.2 closer
    EXPECT_NEAR(before - sun->intensity, 0.2f, 0.021f);
    EXPECT_GE(sun->intensity, 0.4f - 1e-5f);
}

TEST_F(TunnelLightTest, LeavingOneOfTwoZonesInTheSameStepKeepsTheTunnelValues) {
    GameObject* a = setter->transform()->GetChild(0)->gameObject();
    GameObject* b = setter->transform()->GetChild(1)->gameObject();
    setter->OnStay(a);
    setter->OnStay(b);
    setter->OnStay(b);  // a zone counts once
    setter->OnExit(a);  // its exit after the other zone's stay
    EXPECT_FLOAT_EQ(setter->targetIntensity, 0.4f);
    EXPECT_FLOAT_EQ(setter->targetStrength, 0.0f);
    setter->OnExit(a);  // a second exit of the same zone changes nothing
    EXPECT_EQ(setter->triggers.size(), 1u);
    setter->OnExit(b);
    EXPECT_FLOAT_EQ(setter->targetIntensity, 1.0f);
    EXPECT_FLOAT_EQ(setter->targetStrength, 0.8f);
}
