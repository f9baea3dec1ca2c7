// The car's sound module on a real car with the content's sound objects: what it feeds the
// mixer, the driver's-view volume, and which collisions sound like a crash.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "scenes/CarSoundBuilder.h"
#include "tests/vehicles/CarFixture.h"
#include "vehicles/sound/CrashSound.h"
#include "vehicles/sound/Purrmix_mobile.h"

class CarSoundModuleTest : public CarFixture {
protected:
    Purrmix_mobile* mixer = nullptr;

    void SetUp() override {
        CarFixture::SetUp();
        AudioSystem::Settings s;
        s.silent = true;
        AudioSystem::Initialize(s);
    }

    /// The plain car body with the Rally2WD engine sound, set up and with its sound switched on.
    void SpawnWithSound() {
        GameObject* body = FallbackCarBody::Build();
        const EngineSoundDefinition& sounds = *content->engineSounds;
        CarSoundBuilder::Attach(*body, sounds, *sounds.Find(VehicleClass::Rally2WD), 1.2f);
        car = CarSetup::Apply(body, Spec());
        slot->car = car;
        car->SetActive(true, 0);
        mixer = body->GetComponentInChildren<Purrmix_mobile>();
        ASSERT_NE(mixer, nullptr);
        car->SetSoundsActive(true);
        Seconds(0.3f);  // the controller enables its sound module 0.2 s after set-up
    }
};

TEST_F(CarSoundModuleTest, InitialisationFeedsTheLimits) {
    GameObject* body = FallbackCarBody::Build();
    const EngineSoundDefinition& sounds = *content->engineSounds;
    CarSoundBuilder::Attach(*body, sounds, *sounds.Find(VehicleClass::Rally2WD), 1.2f);
    car = CarSetup::Apply(body, Spec());
    mixer = body->GetComponentInChildren<Purrmix_mobile>();
    ASSERT_NE(mixer, nullptr);
    EXPECT_TRUE(car->sound.Inited);
    EXPECT_TRUE(mixer->Ready);
    EXPECT_FLOAT_EQ(mixer->engineCurrentRPM, car->engine.minRPM);
    EXPECT_FLOAT_EQ(mixer->maxRPMLimit, car->engine.maxRPM);
    EXPECT_FLOAT_EQ(mixer->dopplerAmount, 0);
    EXPECT_FALSE(mixer->enabled()) << "the sound-effects option is off without a player's options";
    EXPECT_TRUE(mixer->idleClip && mixer->maxRPMClip && mixer->reversingClip) << "the generated clips load";
}

// Below a tenth of top speed the tyres do not squeal, whatever the drift; above it the skid
// amount is the drift over 20.
TEST_F(CarSoundModuleTest, NoSkidBelowATenthOfTopSpeed) {
    SpawnWithSound();
    const float top = car->engine.TopSpeed;
    const struct { float speedShare, skid, amount; } rows[] = {
        {0.05f, 40, 0}, {0.099f, 15, 0}, {0.2f, 10, 0.5f}, {0.5f, 40, 1}, {0.5f, 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.speedShare);
        car->LocalForwardVelocity = r.speedShare * top;
        car->drift.SkidTotal = r.skid;
        car->sound.Update(0.02f);
        EXPECT_FLOAT_EQ(mixer->SkidAmount(), r.amount);
    }
}

// In the driver's view the engine is 1.2 times as loud as outside.
TEST_F(CarSoundModuleTest, DriverViewIsLouder) {
    SpawnWithSound();
    car->SetSoundVolume(true);
    const float outside = mixer->masterVolume;
    car->SetSoundVolume(false);
    EXPECT_FLOAT_EQ(mixer->masterVolume, Math::Clamp01(outside * 1.2f));
    EXPECT_LT(outside, 1.0f / 1.2f) << "the content leaves the headroom";
    car->OnVolumeChanged(0);
    EXPECT_FLOAT_EQ(mixer->masterVolume, 0);
}

// Only a hit on the off-road layer faster than 7 m/s plays the crash sound.
TEST_F(CarSoundModuleTest, OnlyHardOffroadHitsCrash) {
    SpawnWithSound();
    CrashSound* crash = mixer->crashSound.get();
    ASSERT_NE(crash, nullptr);
    GameObject* wall = GameObject::Create("Wall");
    auto* wallCollider = wall->AddComponent<BoxCollider>(Vector3{1, 1, 1});
    const struct { bool offroad; float speed; bool crashes; } rows[] = {
        {true, 6.9f, false}, {true, 7.0f, false}, {false, 20, false}, {true, 7.2f, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.speed);
        wall->setLayer(r.offroad ? Layers::offroad : Layers::roadLayer);
        Collision hit;
        hit.collider = wallCollider;
        hit.relativeVelocity = {0, 0, -r.speed};
        car->sound.CollisionEnter(hit);
        EXPECT_EQ(static_cast<bool>(crash->crashSound), r.crashes);
    }
}

// A car without a mixer keeps its sound module disabled; its calls do nothing.
TEST_F(CarSoundModuleTest, WithoutAMixerNothingHappens) {
    Spawn();
    EXPECT_FALSE(car->sound.Inited);
    EXPECT_FALSE(car->sound.Enabled);
    car->SetSoundVolume(false);
    car->Pause(true, false);
    car->sound.Update(0.02f);
    EXPECT_FALSE(car->sound.CanPlay());
}
