// The car's visual effects on a real car template with a track's dust templates, and the blob
// shadow bending onto the ground.
#include <gtest/gtest.h>

#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/ChildSearch.h"
#include "foundation/ModeCore.h"
#include "foundation/ModeDB.h"
#include "foundation/Track.h"
#include "race/GameManager.h"
#include "race/LevelFX.h"
#include "scenes/RaceSceneBuilder.h"
#include "tests/vehicles/CarFixture.h"
#include "vehicles/car/CarParts.h"
#include "vehicles/render/ParticleDestroyer.h"
#include "vehicles/render/ShadowSnap.h"

namespace {

// Runs the car's effects against a live race instead of mocks: SetUp builds the content, effect
// templates, manager, mode and track in that order, and each test then spawns its own car. The
// short helpers read the fixture's current car, so they are valid only after SpawnTemplate.
class VisualsTest : public CarFixture {
protected:
    // As a member it exists before SetUp runs and lasts until the fixture is destroyed, so it
    // covers the whole test.
    TestDataDirectory data;
    GameManager* gm = nullptr;
    Track* track = nullptr;

    void SetUp() override {
        CarFixture::SetUp();
        RaceSceneBuilder::RegisterEffectTemplates();
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        // The settings go in before the first frame runs, after which the manager has to report
        // ready; mode, track and game are set up only then.
        gm->allSettings = content->NewSettings();
        Frames(1);
        ASSERT_TRUE(gm->Ready());
        for (const ModeCore* core : gm->modeDB()->modes)
            if (core->modeType == ModeClass::Training) gm->CreateMode(core);
        track = gm->FindTrackByName("QuarryRing");  // gravel dust, no fog
        ASSERT_TRUE(track);
        gm->CreateNewRegularGame(*track);
        ASSERT_EQ(gm->currentTrack(), track);
    }
    // The player template of the first catalogue car, set up and racing.
    VehicleController* SpawnTemplate(Vector3 pos = {}, bool active = true) {
        // Points the fixture's car and slot at the new body, so V(), BodyAlpha() and TireRate()
        // follow the latest spawn. A second call does not remove the first car; it is then
        // reachable only through the pointer returned earlier. With active false the car is set up
        // but not started.
        GameObject* body = Prefab::Instantiate(content->cars.front()->vehicleId);
        body->transform()->SetPositionAndRotation(pos, Quaternion::identity());
        car = CarSetup::Apply(body, Spec());
        slot->car = car;
        slot->bar = body->GetComponent<CarAntiRollBar>();
        if (active) car->SetActive(true, 0);
        return car;
    }
    CarModules::Visuals& V() { return car->visuals; }
    float BodyAlpha() { return V().dustBodyParticle->startColor().colorMax.a; }
    // The index is not range checked, so the tyre list must be filled; test tireParticlesOk before
    // calling this.
    float TireRate(int i) { return V().tireParitcles[static_cast<size_t>(i)]->emissionRate(); }
};

// Takes one car through three states: standing, rolling on the ground and flying. The first has
// contact without speed and the last has speed without contact, so together they show that dust
// needs both.
TEST_F(VisualsTest, DustFollowsSpeedAndGroundContact) {
    SpawnTemplate({}, false);  // no throttle: it stands
    Frames(20);
    ASSERT_TRUE(V().dustBodyParticle);
    ASSERT_TRUE(V().tireParticlesOk);
    EXPECT_FLOAT_EQ(V().bodyParticleForce, 20.0f);
    EXPECT_EQ(V().tireParitcles[0]->startColor().colorMax, track->particlesTireColor);
    // Standing still (the suspension settles at a few mm/s): no dust.
    EXPECT_NEAR(BodyAlpha(), 0.0f, 1e-3f);
    EXPECT_NEAR(V().dustBodyParticle->startSpeed(), 0.0f, 1e-3f);
    EXPECT_NEAR(TireRate(0), 0.0f, 1e-2f);
    EXPECT_NEAR(TireRate(1), 0.0f, 1e-2f);
    // Rolling fast on the ground: dust at the speed's share of its authored alpha and rate.
    Body()->setVelocity({0, 0, 30});
    Frames(2);
    const float s = car->SpeedFactor();
    // Without this guard a car that failed to pick up speed would pass, since with s near 0 the
    // expected alpha and rate are near 0 too.
    ASSERT_GT(s, 0.3f);
    ASSERT_GT(car->GroundedWheels(), 0);
    EXPECT_NEAR(BodyAlpha(), V().dustBodyMaxColor.a * s, 0.05f);
    EXPECT_GT(V().dustBodyParticle->startSpeed(), 0.0f);
    // The full rate is 40, so a speed factor of 0.5 should give about 20, with 4 either way
    // allowed.
    EXPECT_NEAR(TireRate(0), 40.0f * s, 4.0f);
    // In the air: neither dust.
    Body()->setUseGravity(false);
    Body()->Teleport({0, 50, 0});
    // The speed is set again after the teleport, so zero dust can only come from the missing
    // ground contact, not from standing still. With gravity off the car stays up for the three
    // frames.
    Body()->setVelocity({0, 0, 30});
    Frames(3);
    ASSERT_EQ(car->GroundedWheels(), 0);
    // Exact zero is expected here, while the standing car above gets a tolerance for its leftover
    // suspension movement.
    EXPECT_FLOAT_EQ(BodyAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(V().dustBodyParticle->startSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(TireRate(0), 0.0f);
    EXPECT_FLOAT_EQ(TireRate(1), 0.0f);
}

TEST_F(VisualsTest, TrackWithoutBodyDustTemplateHasNoDustAtAll) {
    // The list has to be emptied before the spawn, because the dust is already decided when
    // SpawnTemplate returns: the checks below run without a single frame. Tyre dust goes missing
    // along with body dust.
    track->particlesBody.clear();
    SpawnTemplate();
    EXPECT_FALSE(V().dustBodyParticle);
    EXPECT_FALSE(V().tireParticlesOk);
    EXPECT_TRUE(V().tireParitcles.empty());
    Transform* pivot = ChildSearch::FindDeep(car->transform(), CarParts::DustPivot);
    ASSERT_TRUE(pivot);
    // A half turn about x takes (0, 1, 0) to (0, -1, 0), hence the -1 for y.
    const Vector3 up = pivot->localRotation() * Vector3::up();
    EXPECT_NEAR(up.y, -1.0f, 1e-4f) << "the pivot is turned half round x even without dust";
}

TEST_F(VisualsTest, DriversViewHidesBothDustsAndShowsThemAgain) {
    SpawnTemplate();
    ASSERT_TRUE(V().tireParticlesOk);
    // The switch works at once; no frame is needed before the objects read as inactive.
    V().SetActive(false);
    EXPECT_FALSE(V().dustBodyParticle->gameObject()->activeSelf());
    for (auto& ps : V().tireParitcles) EXPECT_FALSE(ps->gameObject()->activeSelf());
    // The same speed gives visible dust in the speed test, so an alpha still at 0 shows that the
    // hidden effect was skipped.
    Body()->setVelocity({0, 0, 30});
    Frames(2);
    EXPECT_FLOAT_EQ(BodyAlpha(), 0.0f) << "hidden dust is not stepped";
    V().SetActive(true);
    EXPECT_TRUE(V().dustBodyParticle->gameObject()->activeSelf());
    for (auto& ps : V().tireParitcles) EXPECT_TRUE(ps->gameObject()->activeSelf());
}

// Two cars from one template must not share a brake material, or the unlit car would darken the
// braking one. The cars are addressed through a and b because V() reaches only the second.
TEST_F(VisualsTest, EachCarGlowsWithItsOwnBrakeMaterial) {
    VehicleController* a = SpawnTemplate({-5, 0, 0});
    VehicleController* b = SpawnTemplate({5, 0, 0});
    ASSERT_TRUE(a->visuals.stopMaterial);
    ASSERT_NE(a->visuals.stopMaterial, b->visuals.stopMaterial);
    EXPECT_LE(a->visuals.stopsOnColor.r, 1.0f) << "the template's colour is in 0..1";
    a->inputs.StopLightsActive = true;
    b->inputs.StopLightsActive = false;
    for (int i = 0; i < 30; ++i) {
        // No frames run here, so the time step is filled in by hand: 30 steps of 0.02 s give the
        // glow 0.6 s to build up.
        a->visuals.deltaTime = b->visuals.deltaTime = 0.02f;
        a->visuals.UpdateStops();
        b->visuals.UpdateStops();
    }
    EXPECT_NEAR(a->visuals.stopMaterial->color().r, a->visuals.stopsOnColor.r, 0.1f);
    EXPECT_FLOAT_EQ(b->visuals.stopMaterial->color().a, 0.0f);
    a->visuals.SetEnabled(false);
    // The colour is cleared by the disabling itself, with no further UpdateStops call.
    EXPECT_EQ(a->visuals.stopMaterial->color(), Color::clear());
}

TEST_F(VisualsTest, ScrapeMovesTheSparkAtMostEveryHalfSecondAndOnlyOffRoad) {
    auto* fx = GameObject::Create("LevelFX")->AddComponent<LevelFX>();
    fx->metalCrashParticle = "MetalCrashSparks";
    SpawnTemplate();
    Frames(3);
    // Every later check watches this one transform, so the test relies on Scraping getting the
    // same spark from the pool.
    Transform* spark = fx->GetPooledParticle();
    ASSERT_TRUE(spark);
    ASSERT_TRUE(spark->GetComponent<ParticleDestroyer>());
    GameObject* wall = GameObject::Create("Barrier");
    wall->setLayer(Layers::offroad);
    auto* wallCol = wall->AddComponent<BoxCollider>(Vector3{1, 1, 1});
    GameObject* prop = GameObject::Create("Prop");
    auto* propCol = prop->AddComponent<BoxCollider>(Vector3{1, 1, 1});
    // Feeds a made-up contact straight into Scraping, without physics. The first contact lies 3 m
    // above the wanted point, so the later check for y = 0 fails if the first contact is taken
    // instead of the nearest.
    auto hit = [&](Collider* other, Vector3 at, float speed) {
        Collision c;
        c.collider = other;
        c.relativeVelocity = {speed, 0, 0};
        c.contacts.push_back({at + Vector3{0, 3, 0}, Vector3::right()});
        c.contacts.push_back({at, Vector3::right()});  // nearer to the point ahead of and below the car
        car->visuals.Scraping(c);
    };
    hit(wallCol, {1, 0, 1}, 4.0f);  // 4 m/s: too slow
    EXPECT_FALSE(spark->gameObject()->activeSelf());
    hit(wallCol, {1, 0, 1}, 8.0f);
    EXPECT_TRUE(spark->gameObject()->activeSelf());
    EXPECT_NEAR(spark->position().y, 0.0f, 1e-5f);
    hit(propCol, {9, 0, 9}, 8.0f);  // within 0.5 s, and not off-road anyway
    EXPECT_NEAR(spark->position().x, 1.0f, 1e-5f);
    Frames(30);  // 0.6 s later a non-off-road contact still moves nothing, but restarts the wait
    hit(propCol, {9, 0, 9}, 8.0f);
    // No frame passes between the prop's hit and this one, so the wait has only just begun and the
    // spark must stay at x = 1.
    hit(wallCol, {5, 0, 5}, 8.0f);
    EXPECT_NEAR(spark->position().x, 1.0f, 1e-5f) << "the prop's contact started the 0.5 s wait";
    // 30 frames of 0.02 s make 0.6 s, just past the 0.5 s wait counted from the prop's contact.
    Frames(30);
    hit(wallCol, {5, 0, 5}, 8.0f);
    EXPECT_NEAR(spark->position().x, 5.0f, 1e-5f);
    Frames(60);  // 1.2 s: the destroyer switched the spark off after 1 s
    EXPECT_FALSE(spark->gameObject()->activeSelf());
}

TEST_F(VisualsTest, BlobShadowBendsOntoTheGroundAndAMissKeepsTheVertex) {
    // A step: the right half of the ground is 0.3 m higher; beyond x = 3 there is no ground.
    GameObject* step = GameObject::Create("Step");
    step->setLayer(Layers::roadLayer);
    step->transform()->setPosition({1.5f, 0.15f, 0});
    // The box is 0.3 m high around y = 0.15, so its top is at 0.3 and it covers x from 0 to 3.
    step->AddComponent<BoxCollider>(Vector3{3, 0.3f, 20});
    // The fixture's own ground would otherwise lie under the vertex at x = 4, which needs to find
    // nothing.
    ground->SetActive(false);
    GameObject* low = GameObject::Create("Low");
    low->setLayer(Layers::roadLayer);
    low->transform()->setPosition({-1.5f, -0.5f, 0});
    // The top of this box is at y = 0 and it covers x from -3 to 0.
    low->AddComponent<BoxCollider>(Vector3{3, 1, 20});

    GameObject* go = GameObject::Create("Shadow");
    go->transform()->setPosition({0, 0.5f, 0});
    // The object stays inactive while it is put together, so the layer mask and runOnce are in
    // place before the snapping starts. Activating it does the first snap, with no frame needed.
    go->SetActive(false);
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-1, 0, 0}, {1, 0, 0}, {4, 0, 0}};
    mesh->triangles = {0, 1, 2};
    go->AddComponent<MeshFilter>(mesh);
    go->AddComponent<MeshRenderer>(MakeMaterial(Shader::Decal, Color::white(), "shadow"));
    auto* snap = go->AddComponent<KelLib::ShadowSystem::ShadowSnap>();
    snap->snapToLayers = 1u << Layers::roadLayer;
    snap->runOnce = false;
    go->SetActive(true);
    const auto& v = snap->mesh()->vertices;
    EXPECT_NEAR(v[0].y, -0.5f + 0.05f, 1e-4f) << "onto the low ground, 5 cm above it, in local space";
    // Ground at 0.3 less the object's height of 0.5 gives -0.2 in local space, and the 5 cm lift
    // makes it -0.15.
    EXPECT_NEAR(v[1].y, -0.2f + 0.05f, 1e-4f);
    EXPECT_NEAR(v[2].y, 0.0f, 1e-6f) << "no ground under it: the vertex stays";
    // Every frame while it runs; the step rising is followed.
    step->transform()->setPosition({1.5f, 0.25f, 0});
    Frames(2);
    // The step's top has risen to 0.4, and 0.4 - 0.5 gives the -0.1.
    EXPECT_NEAR(snap->mesh()->vertices[1].y, -0.1f + 0.05f, 1e-4f);
    // Disabling ends the routine: the mesh stays as it was.
    snap->SetState(false);
    EXPECT_FALSE(go->GetComponent<MeshRenderer>()->enabled());
    step->transform()->setPosition({1.5f, 0.0f, 0});
    Frames(2);
    // The step's top is now at 0.15, so a routine still running would have moved the vertex to
    // -0.30 instead of leaving it at -0.05.
    EXPECT_NEAR(snap->mesh()->vertices[1].y, -0.1f + 0.05f, 1e-4f);
    // A disable and enable in one frame leaves one routine running, not two.
    snap->SetState(true);
    snap->setEnabled(false);
    snap->setEnabled(true);
    // Counted after the enabling, so a snap made by the enabling itself is left out. Two routines
    // would add 6 over the three frames.
    const int snaps = snap->snapCount();
    Frames(3);
    EXPECT_EQ(snap->snapCount() - snaps, 3) << "one snap a frame";
    EXPECT_NEAR(snap->mesh()->vertices[1].y, -0.35f + 0.05f, 1e-4f) << "the step's top is at 0.15 m now";
}

}  // namespace
