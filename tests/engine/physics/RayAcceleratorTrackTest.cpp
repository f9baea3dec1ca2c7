// Ray queries through the static-geometry accelerator against Bullet's own world ray test, on
// the largest built track with cars on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "scenes/TrackCurve.h"
#include "scenes/TrackDefinition.h"
#include "scenes/TrackLayout.h"
#include "tests/scenes/SceneFixture.h"

namespace {
// A ray query as plain data, so that the same one can be cast with the accelerator off and on.
// Every maker here gives direction unit length, so length is in world units. One test fills it
// from a brace list, so the order of the fields matters.
struct Ray {
    Vector3 origin, direction;
    float length;
    uint32_t mask;
    QueryTriggerInteraction triggers;
};

class RayAcceleratorTrackTest : public SceneFixture {
protected:
    // The base fixture has to be up before a scene can load. The definition comes from the JSON
    // file of the same track, so the curve built from it for placing rays and boxes follows the
    // road in the loaded scene.
    void SetUp() override {
        SceneFixture::SetUp();
        SceneManager::LoadSceneImmediate(kTrack);
        def = TrackDefinition::Load(std::string(RALLY_CONTENT_DIR) + "/tracks/" + kTrack + ".json");
    }
    void TearDown() override {
        // The switch sits on the shared physics world and Cast changes it, so it is turned back on
        // here whatever the last query used. Otherwise one test's setting could leak into the
        // next.
        PhysicsWorld::Get().setRayAccelerated(true);
        SceneFixture::TearDown();
    }
    // Wheel-style rays down onto the road and shoulders, and rays in every direction from
    // around the road (through barriers, car bodies, trigger boxes), with several masks.
    std::vector<Ray> Rays(int count, unsigned seed) const {
        TrackCurve curve(def.centerLine, def.closed, 3.0f);
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> along(0, curve.length()), unit(-1, 1), zeroOne(0, 1);
        // Half the road plus 6 units, so a road 10 wide gives offsets from -11 to 11 and some rays
        // start beyond its edge.
        const float half = def.roadWidth * 0.5f + 6;
        const uint32_t masks[] = {LayerMask::GetMask({"Road", "Default", "Offroad"}), Physics::DefaultRaycastLayers,
                                  LayerMask::GetMask({"Road"}), LayerMask::GetMask({"Offroad", "Default"})};
        std::vector<Ray> rays;
        for (int i = 0; i < count; ++i) {
            auto s = curve.At(along(rng));
            Ray r;
            // Origins lie 0.2 to 4.2 above the curve. The downward rays are only 3 long, so on
            // flat road those from higher up end short of the surface and misses are compared too.
            r.origin = s.position + s.right * (unit(rng) * half) + Vector3{0, 0.2f + 4 * zeroOne(rng), 0};
            if (i % 2 == 0) {
                r.direction = Vector3::down();
                r.length = 3.0f;
            } else {
                // Draws again until the vector lies inside the unit ball. This keeps directions
                // even, where normalizing points of the whole cube would favour its corners, and
                // the lower bound of 0.01 avoids normalizing a vector near zero.
                do r.direction = Vector3{unit(rng), unit(rng), unit(rng)};
                while (r.direction.sqrMagnitude() < 0.01f || r.direction.sqrMagnitude() > 1.0f);
                r.direction = r.direction.normalized();
                r.length = 1.0f + 60.0f * zeroOne(rng);
            }
            // i / 2 gives a downward ray and the free ray after it the same mask, so both kinds
            // meet all four masks. Rays 0 and 1 take the first, 2 and 3 the second, and ray 8
            // starts over. Trigger handling runs on a cycle of three, so all combinations come up
            // within 24 rays.
            r.mask = masks[static_cast<size_t>(i / 2) % 4];
            r.triggers = i % 3 == 0 ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
            rays.push_back(r);
        }
        return rays;
    }
    static RaycastHit Cast(const Ray& r, bool accelerated, bool& hit) {
        // The mode is set on every cast, so the result doesn't depend on what ran before, and the
        // world keeps this mode afterwards. The returned hit means something only when the hit
        // flag is true.
        PhysicsWorld::Get().setRayAccelerated(accelerated);
        RaycastHit h;
        hit = Physics::Raycast(r.origin, r.direction, h, r.length, r.mask, r.triggers);
        return h;
    }
    void PlaceCars() {
        auto* layout = GameObject::FindObjectOfType<TrackLayout>();
        ASSERT_NE(layout, nullptr);
        // Places at most four cars, or fewer on a layout with fewer spawn points.
        for (size_t i = 0; i < 4 && i < layout->spawnpoints.size(); ++i) {
            Transform* sp = layout->spawnpoints[i].get();
            Prefab::Instantiate(Prefab::Find("Car_VireoLark"), sp->position(), sp->rotation());
        }
        // 20 steps of 0.02 s are 0.4 s of simulation, so the cars have been moved by physics and
        // not just placed when the rays are cast.
        for (int i = 0; i < 20; ++i) Physics::Simulate(0.02f);
    }
    // Same hit, or (rarely: a ray through a shared edge or onto a double-sided wall) another
    // surface at the same distance, which Bullet would have taken had it met it first.
    static bool SameHit(const RaycastHit& a, const RaycastHit& b, int& ties) {
        const bool distanceMatches = std::fabs(a.distance - b.distance) <= 1e-5f;
        // For the same collider and triangle, a wrong point or normal fails the test through
        // EXPECT without changing the return value, which depends on distance alone. For a tie
        // neither is compared, since two surfaces meeting at an edge can have different normals.
        if (a.collider == b.collider && a.triangleIndex == b.triangleIndex) {
            EXPECT_TRUE(distanceMatches) << a.distance << " vs " << b.distance;
            EXPECT_LE((a.point - b.point).magnitude(), 1e-5f);
            EXPECT_LE((a.normal - b.normal).magnitude(), 1e-5f);
            return distanceMatches;
        }
        if (!distanceMatches) return false;
        ++ties;
        return true;
    }
    static std::string Describe(const Ray& r) {
        return "ray from (" + std::to_string(r.origin.x) + ", " + std::to_string(r.origin.y) + ", " +
               std::to_string(r.origin.z) + ") dir (" + std::to_string(r.direction.x) + ", " +
               std::to_string(r.direction.y) + ", " + std::to_string(r.direction.z) + ") length " +
               std::to_string(r.length) + " mask " + std::to_string(r.mask);
    }

    // Names both the scene to load and the JSON file under tracks, so the two must share this
    // name.
    static constexpr const char* kTrack = "CanyonRoute";
    TrackDefinition def;
};

TEST_F(RayAcceleratorTrackTest, RaycastMatchesBulletWorldRayTestOnTheTrackWithCars) {
    PlaceCars();
    int hits = 0, ties = 0, triggerHits = 0, bodyHits = 0;
    const std::vector<Ray> rays = Rays(6000, 11);
    for (const Ray& r : rays) {
        bool slowHit = false, fastHit = false;
        const RaycastHit slow = Cast(r, false, slowHit);
        const RaycastHit fast = Cast(r, true, fastHit);
        // Whether anything was hit is compared first. Past this point both casts hit or both
        // missed, so the colliders read below belong to real hits.
        ASSERT_EQ(fastHit, slowHit) << Describe(r);
        if (!slowHit) continue;
        ++hits;
        // The tallies read the Bullet result, so they tell what the rays met independently of the
        // accelerator.
        triggerHits += slow.collider->isTrigger();
        bodyHits += slow.collider->attachedRigidbody() != nullptr;
        ASSERT_TRUE(SameHit(fast, slow, ties)) << Describe(r) << ": " << fast.collider->name() << " #"
                                               << fast.triangleIndex << " at " << fast.distance << " vs "
                                               << slow.collider->name() << " #" << slow.triangleIndex << " at "
                                               << slow.distance;
    }
    // The rays met the road, triggers and the cars, and ties stay rare.
    EXPECT_GT(hits, 2000);
    // Without these minimums the test could pass with rays that never reach a trigger or a body.
    // The tie limit divides as integers: 2,550 hits give 25, so at most 24 ties pass.
    EXPECT_GT(triggerHits, 0);
    EXPECT_GT(bodyHits, 0);
    EXPECT_LT(ties, hits / 100);
}

TEST_F(RayAcceleratorTrackTest, RaycastAllMatchesBulletWorldRayTest) {
    PlaceCars();
    int total = 0;
    for (const Ray& r : Rays(1500, 5)) {
        PhysicsWorld::Get().setRayAccelerated(false);
        auto slow = Physics::RaycastAll(r.origin, r.direction, r.length, r.mask, r.triggers);
        PhysicsWorld::Get().setRayAccelerated(true);
        auto fast = Physics::RaycastAll(r.origin, r.direction, r.length, r.mask, r.triggers);
        // Equal sizes are required before the loop below indexes both lists with one counter.
        ASSERT_EQ(fast.size(), slow.size()) << Describe(r);
        // Equal distances may come in either order: compare as sets of (collider, triangle).
        auto key = [](const RaycastHit& h) { return std::make_pair(h.collider, h.triangleIndex); };
        auto byKey = [&key](const RaycastHit& a, const RaycastHit& b) { return key(a) < key(b); };
        // The key orders by collider address and then triangle. The addresses are the same for
        // both lists within a run, so after sorting, index i names the same surface in each.
        std::sort(fast.begin(), fast.end(), byKey);
        std::sort(slow.begin(), slow.end(), byKey);
        for (size_t i = 0; i < slow.size(); ++i) {
            ASSERT_TRUE(key(fast[i]) == key(slow[i])) << Describe(r);
            EXPECT_NEAR(fast[i].distance, slow[i].distance, 1e-5f);
            EXPECT_LE((fast[i].normal - slow[i].normal).magnitude(), 1e-5f);
        }
        total += static_cast<int>(slow.size());
    }
    // Guards against a pass in which nearly all the lists compared were empty.
    EXPECT_GT(total, 500);
}

TEST_F(RayAcceleratorTrackTest, MovedDisabledAndAddedStaticGeometryIsSeenAtOnce) {
    // A road chunk moved up by hand, then switched off, and a new static box on the road.
    GameObject* chunk = GameObject::Find("Road_03");
    ASSERT_NE(chunk, nullptr);
    auto* col = chunk->GetComponent<Collider>();
    // Taken once, before the chunk moves, so all later rays start from the same point and their
    // distances can be compared.
    const Vector3 above = col->bounds().center + Vector3{0, 20, 0};
    RaycastHit hit;
    const uint32_t road = LayerMask::GetMask({"Road"});
    ASSERT_TRUE(Physics::Raycast(above, Vector3::down(), hit, 40.0f, road));
    EXPECT_EQ(hit.collider, col);
    const float before = hit.distance;

    chunk->transform()->setPosition(chunk->transform()->position() + Vector3{0, 5, 0});
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(above, Vector3::down(), hit, 40.0f, road));
    EXPECT_EQ(hit.collider, col);
    // The surface rose 5 towards a fixed origin, so the distance shrinks by 5: a hit at 20 becomes
    // one at 15.
    EXPECT_NEAR(hit.distance, before - 5.0f, 1e-3f);

    chunk->SetActive(false);
    // Another road collider below may still be hit, so only a hit on this chunk is wrong. The
    // collider is compared only after a successful cast, because hit may still hold the chunk from
    // before. No SyncTransforms comes between, so the query itself has to notice the change.
    EXPECT_FALSE(Physics::Raycast(above, Vector3::down(), hit, 40.0f, road) && hit.collider == col);

    GameObject* box = GameObject::Create("DropBox");
    box->transform()->setPosition(above - Vector3{0, 10, 0});
    auto* boxCol = box->AddComponent<BoxCollider>(Vector3{2, 2, 2});
    // No mask is passed, because the box is never put on the Road layer. Its centre is 10 below
    // the origin and its top 1 higher, which gives the distance of 9.
    ASSERT_TRUE(Physics::Raycast(above, Vector3::down(), hit, 40.0f));
    EXPECT_EQ(hit.collider, boxCol);
    EXPECT_NEAR(hit.distance, 9.0f, 0.05f);
}
TEST_F(RayAcceleratorTrackTest, RestingBodiesAreSeenAsleepMovedByHandAndWoken) {
    // Loose boxes along the road fall asleep; one is then moved by hand while asleep, another is
    // knocked into the air. Rays at each box, where it was and where it is, hit what Bullet hits.
    TrackCurve curve(def.centerLine, def.closed, 3.0f);
    std::vector<Rigidbody*> boxes;
    for (int i = 0; i < 48; ++i) {
        auto s = curve.At(curve.length() * static_cast<float>(i) / 48.0f);
        GameObject* go = GameObject::Create("LooseBox");
        // The boxes are spread evenly along the curve and shifted sideways by -1, 0 and 1 in turn,
        // starting 1.5 above it.
        go->transform()->setPosition(s.position + s.right * static_cast<float>(i % 3 - 1) + Vector3{0, 1.5f, 0});
        go->AddComponent<BoxCollider>(Vector3{0.8f, 0.8f, 0.8f});
        auto* rb = go->AddComponent<Rigidbody>();
        rb->setMass(20.0f);
        rb->setSleepThreshold(0.2f);
        boxes.push_back(rb);
    }
    // 6 s of simulation to fall and settle. The rest of the test needs sleeping bodies, so one box
    // still awake ends it here.
    for (int i = 0; i < 300; ++i) Physics::Simulate(0.02f);
    for (Rigidbody* rb : boxes) ASSERT_TRUE(rb->IsSleeping()) << rb->transform()->position().y;

    int hits = 0;
    auto check = [&](Vector3 at, const char* when) {
        // One ray comes down from above and two cross the spot level, along x and z, each running
        // equally far past it. The level ones pass 0.05 off the centre, well within a box 0.8
        // wide.
        const Ray rays[] = {{at + Vector3{0, 3, 0}, Vector3::down(), 6.0f, Physics::DefaultRaycastLayers,
                             QueryTriggerInteraction::Ignore},
                            {at + Vector3{-4, 0.1f, 0.05f}, Vector3::right(), 8.0f, Physics::DefaultRaycastLayers,
                             QueryTriggerInteraction::Collide},
                            {at + Vector3{0.05f, 0.1f, 4}, Vector3::back(), 8.0f, Physics::DefaultRaycastLayers,
                             QueryTriggerInteraction::Ignore}};
        for (const Ray& r : rays) {
            bool slowHit = false, fastHit = false;
            const RaycastHit slow = Cast(r, false, slowHit);
            const RaycastHit fast = Cast(r, true, fastHit);
            ASSERT_EQ(fastHit, slowHit) << when << ": " << Describe(r);
            if (!slowHit) continue;
            ++hits;
            EXPECT_EQ(fast.collider, slow.collider) << when << ": " << Describe(r);
            EXPECT_NEAR(fast.distance, slow.distance, 1e-5f) << when << ": " << Describe(r);
        }
    };
    for (Rigidbody* rb : boxes) check(rb->transform()->position(), "asleep");

    const Vector3 was0 = boxes[0]->transform()->position();
    // A shift of 2.5 takes the box clear of its old place. Only the transforms are synced, with no
    // simulation step, so the rays test a body moved without being simulated.
    boxes[0]->transform()->setPosition(was0 + Vector3{0, 0, 2.5f});
    Physics::SyncTransforms();
    check(was0, "left by hand");
    check(boxes[0]->transform()->position(), "moved by hand");

    const Vector3 was1 = boxes[1]->transform()->position();
    boxes[1]->AddForce(Vector3{0, 8, 0}, ForceMode::VelocityChange);
    // 0.2 s at a starting speed of 8 lifts the box by less than 1.6, so it is still in motion when
    // the rays are cast.
    for (int i = 0; i < 10; ++i) Physics::Simulate(0.02f);
    EXPECT_FALSE(boxes[1]->IsSleeping());
    check(was1, "left when woken");
    check(boxes[1]->transform()->position(), "woken");
    for (int i = 0; i < 300; ++i) Physics::Simulate(0.02f);
    check(was1, "landed elsewhere");
    check(boxes[1]->transform()->position(), "landed");
    // There are 54 checks of three rays, 162 in all. More than 144 must hit, so the first pass
    // over the 48 boxes can't reach the minimum alone.
    EXPECT_GT(hits, 48 * 3);
}
}  // namespace
