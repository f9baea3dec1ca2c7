/*
 * Exercises the physics layer through game objects, colliders and rigidbodies: ray queries,
 * forces, contact and trigger callbacks, sleeping, and colliders moved by hand. The fixture puts
 * the shared settings back to known values before each test, so a test may change gravity or
 * layers without undoing it. Most tests place objects, run whole frames of 0.02 s, then compare
 * positions or the callback log with values worked out by hand. Recorders write to a log owned by
 * the test, and several can share one, which makes the order of calls across objects visible.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Mesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactHandler.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/core/EngineFixture.h"

namespace {
// Records the contact callbacks it gets as "name:Event:other".
class ContactRecorder : public Behaviour, public ContactHandler {
public:
    // Not owned. While it is null, callbacks leave no text, so a recorder may be added first and
    // given its log afterwards.
    std::vector<std::string>* log = nullptr;
    // Copies of the enter reports only, kept so that a test can look at velocities and contact
    // points after the frame.
    std::vector<Collision> collisions;
    void OnTriggerEnter(Collider* o) override { Note("TriggerEnter", o); }
    void OnTriggerStay(Collider* o) override { Note("TriggerStay", o); }
    void OnTriggerExit(Collider* o) override { Note("TriggerExit", o); }
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        Note("CollisionEnter", c.collider);
    }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay", c.collider); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c.collider); }

private:
    // For example, the zone's recorder meeting the collider on the object part writes
    // zone:TriggerEnter:part. The name comes from the collider's own object, so a child is named
    // rather than the body that carries it.
    void Note(const char* what, Collider* other) {
        if (log) log->push_back(gameObject()->name() + ":" + what + ":" + (other ? other->gameObject()->name() : "?"));
    }
};

// A handler that declares it takes no trigger callbacks (it still counts any it gets).
class DeafRecorder : public ContactRecorder {
public:
    int triggerCalls = 0;
    bool HearsTriggers() const override { return false; }
    void OnTriggerEnter(Collider* o) override {
        // Counted before forwarding, so the count does not depend on a log being set.
        ++triggerCalls;
        ContactRecorder::OnTriggerEnter(o);
    }
};

class PhysicsTest : public EngineFixture {
protected:
    // Gravity, the layer matrix and the layer names are shared between tests, so each test starts
    // by resetting them. The base set-up runs first.
    void SetUp() override {
        EngineFixture::SetUp();
        Physics::Install();
        Physics::ResetLayerCollisionMatrix();
        Physics::setGravity({0, -9.81f, 0});
        LayerMask::ResetNames();
        LayerMask::SetLayerName(8, "Road");
        LayerMask::SetLayerName(9, "Player");
        LayerMask::SetLayerName(10, "Offroad");
    }
    // A slab 1 m thick centred at -0.5, so its top is at y = 0; the heights in the tests below
    // count from there. It has no Rigidbody and so stays put.
    GameObject* Ground() {
        GameObject* g = GameObject::Create("ground");
        g->setLayer(8);
        g->transform()->setPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>(Vector3{100, 1, 100});
        return g;
    }
    GameObject* Box(const std::string& name, Vector3 pos, Vector3 size = {1, 1, 1}, float mass = 1.0f) {
        GameObject* g = GameObject::Create(name);
        g->transform()->setPosition(pos);
        g->AddComponent<BoxCollider>(size);
        g->AddComponent<Rigidbody>()->setMass(mass);
        return g;
    }
    static MeshPtr Ramp() {
        // A 20 m square tilted 30 degrees about x (rising towards +z), two triangles facing up.
        auto m = std::make_shared<Mesh>();
        const float s = std::sin(30.0f * Math::Deg2Rad), c = std::cos(30.0f * Math::Deg2Rad);
        for (float z : {-10.0f, 10.0f})
            for (float x : {-10.0f, 10.0f}) m->vertices.push_back({x, z * s, z * c});
        // Corners are numbered with x running fastest: 0 and 1 at z = -10, 2 and 3 at z = 10
        // before the tilt. The order 0, 2, 1 gives the normal (0, cos 30, -sin 30), which points
        // up; swapping two indices would turn the triangle over.
        m->triangles = {0, 2, 1, 1, 2, 3};
        return m;
    }
};
}  // namespace

TEST_F(PhysicsTest, RaycastHitsStaticMeshWithPointNormalAndDistance) {
    GameObject* road = GameObject::Create("road");
    road->setLayer(8);
    road->AddComponent<MeshCollider>(Ramp());
    RaycastHit hit;
    // The ramp passes through the origin, so a ray falling from y = 20 travels 20 m.
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, Vector3::down(), hit, 100.0f, LayerMask::GetMask({"Road"})));
    EXPECT_EQ(hit.collider->gameObject(), road);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.distance, 20.0f, 1e-3f);
    // The ramp rises towards +z: its normal leans towards -z.
    EXPECT_NEAR(hit.normal.y, std::cos(30.0f * Math::Deg2Rad), 1e-3f);
    EXPECT_NEAR(hit.normal.z, -0.5f, 1e-3f);
    // The ray meets the diagonal shared by both triangles, so either index is a right answer.
    EXPECT_GE(hit.triangleIndex, 0);
    EXPECT_EQ(hit.rigidbody(), nullptr);
    // Masks, distance limits and the other side of the triangles.
    EXPECT_FALSE(Physics::Raycast({0, 20, 0}, Vector3::down(), 100.0f, LayerMask::GetMask({"Offroad"})));
    // One metre short of the surface.
    EXPECT_FALSE(Physics::Raycast({0, 20, 0}, Vector3::down(), 19.0f, LayerMask::GetMask({"Road"})));
    // Coming from below, the ray meets the back of the triangles, and that counts as a hit too.
    ASSERT_TRUE(Physics::Raycast({0, -5, 0}, Vector3::up(), hit, 10.0f));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
}

TEST_F(PhysicsTest, RaycastFromInsideACarSkipsItsOwnLayerWhenMasked) {
    Ground();
    GameObject* car = Box("car", {0, 1, 0}, {2, 1, 4}, 1200);
    car->setLayer(9);
    car->GetComponent<Rigidbody>()->setUseGravity(false);
    RaycastHit hit;
    // Every layer but 9, so the ray can start inside the car's box and see only what lies beyond
    // it.
    uint32_t notPlayer = ~LayerMask::GetMask({"Player"});
    ASSERT_TRUE(Physics::Raycast({0, 3, 0}, Vector3::down(), hit, 10.0f));
    EXPECT_EQ(hit.collider->gameObject(), car) << "the body's top is hit first";
    EXPECT_EQ(hit.rigidbody(), car->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
    // Starts at the centre of the car, whose box spans y = 0.5 to 1.5.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::down(), hit, 10.0f, notPlayer));
    EXPECT_EQ(hit.collider->gameObject()->name(), "ground");
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    // Triggers are passed through unless asked for.
    GameObject* zone = GameObject::Create("zone");
    // The zone spans z = 4.5 to 5.5. A 5 m ray from z = 3 reaches 8, starts clear of the car's end
    // at z = 2 and runs above the ground, so the trigger is the one thing it can meet.
    zone->transform()->setPosition({0, 0.5f, 5});
    zone->AddComponent<BoxCollider>(Vector3{4, 1, 1})->setTrigger(true);
    EXPECT_FALSE(Physics::Raycast({0, 0.5f, 3}, Vector3::forward(), 5.0f, notPlayer));
    EXPECT_TRUE(Physics::Raycast({0, 0.5f, 3}, Vector3::forward(), 5.0f, notPlayer, QueryTriggerInteraction::Collide));
    // The results are expected nearest first: the car's top at 1.5, then the ground at 0.
    auto all = Physics::RaycastAll({0, 3, 0}, Vector3::down(), 10.0f);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->gameObject(), car);
    EXPECT_EQ(all[1].collider->gameObject()->name(), "ground");
}

TEST_F(PhysicsTest, DroppedBoxComesToRestOnTheGround) {
    Ground();
    GameObject* box = Box("box", {0, 2, 0});
    // Starts tilted, so it has to topple onto a face instead of just landing flat.
    box->transform()->setRotation(Quaternion::Euler(10, 20, 5));
    Frames(200);  // 4 s
    Rigidbody* rb = box->GetComponent<Rigidbody>();
    EXPECT_LT(rb->velocity().magnitude(), 0.02f);
    EXPECT_LT(rb->angularVelocity().magnitude(), 0.05f);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.03f);
    EXPECT_GT(Vector3::Dot(box->transform()->up(), Vector3::up()) , 0.0f);
    // The three terms are the parts of world up along the box's own axes. Their sum is 1 only when
    // one axis is vertical; a box balanced on an edge at 45 degrees would give about 1.41.
    // Absolute values let it lie on whichever face it likes.
    EXPECT_NEAR(std::fabs(Vector3::Dot(box->transform()->up(), Vector3::up())) +
                    std::fabs(Vector3::Dot(box->transform()->right(), Vector3::up())) +
                    std::fabs(Vector3::Dot(box->transform()->forward(), Vector3::up())),
                1.0f, 0.01f)
        << "it lies flat on a face";
}

TEST_F(PhysicsTest, ForceModesAndForceAtAPointGiveTheExpectedResponse) {
    Physics::setGravity(Vector3::zero());
    // The expected changes are 0.1, 0.2, 5 and 10 m/s: mass divides in for Force and Impulse, and
    // the step length multiplies in for Force and Acceleration.
    struct Case {
        ForceMode mode;
        float expectedDv;  // for 10 units along x on a 2 kg body over one 0.02 s step
    } cases[] = {{ForceMode::Force, 10.0f / 2 * 0.02f},
                 {ForceMode::Acceleration, 10.0f * 0.02f},
                 {ForceMode::Impulse, 10.0f / 2},
                 {ForceMode::VelocityChange, 10.0f}};
    for (const Case& c : cases) {
        GameObject* go = Box("b", {0, 0, 0}, {1, 1, 1}, 2.0f);
        Rigidbody* rb = go->GetComponent<Rigidbody>();
        rb->setAngularDrag(0);
        rb->AddForce({10, 0, 0}, c.mode);
        Physics::Simulate(0.02f);
        EXPECT_NEAR(rb->velocity().x, c.expectedDv, 1e-4f) << static_cast<int>(c.mode);
        // Removed at once, because the next case puts its box in the same place and the two would
        // push each other apart.
        Object::DestroyImmediate(go);
    }
    // 100 N along +z at 1 m to the right of the centre of mass of a body with inertia (4, 4, 4).
    GameObject* go = Box("spin", {0, 0, 0}, {1, 1, 1}, 10.0f);
    Rigidbody* rb = go->GetComponent<Rigidbody>();
    rb->setAngularDrag(0);
    // Set by hand so that the spin can be worked out without the box's own inertia.
    rb->setInertiaTensor({4, 4, 4});
    rb->AddForceAtPosition({0, 0, 100}, {1, 0, 0});
    Physics::Simulate(0.02f);
    // torque = r x F = (1,0,0) x (0,0,100) = (0,-100,0); w = torque * dt / I.
    EXPECT_NEAR(rb->angularVelocity().y, -100.0f * 0.02f / 4.0f, 1e-4f);
    EXPECT_NEAR(rb->angularVelocity().x, 0.0f, 1e-5f);
    // The push off centre still moves the body as a whole: 100 N for 0.02 s on 10 kg gives 0.2
    // m/s.
    EXPECT_NEAR(rb->velocity().z, 100.0f * 0.02f / 10.0f, 1e-4f);
    // Point velocity: v + w x r.
    Vector3 pv = rb->GetPointVelocity(rb->worldCenterOfMass() + Vector3{1, 0, 0});
    // With w = (0, -0.5, 0) and r = (1, 0, 0), w x r is (0, 0, 0.5), so the point moves at 0.2 +
    // 0.5 = 0.7 m/s.
    EXPECT_NEAR(pv.z, rb->velocity().z + 0.5f, 1e-3f);
}

TEST_F(PhysicsTest, CentreOfMassMovesWithoutMovingTheOrigin) {
    Physics::setGravity(Vector3::zero());
    GameObject* go = Box("car", {5, 1, 3}, {2, 1, 4}, 1000);
    go->transform()->setRotation(Quaternion::Euler(0, 90, 0));
    Rigidbody* rb = go->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->centerOfMass(), Vector3::zero()) << "computed from the one centred box";
    rb->setCenterOfMass({0, -0.4f, 0.3f});
    EXPECT_EQ(go->transform()->position(), (Vector3{5, 1, 3}));
    // The turn of 90 degrees about y carries local +z onto world +x, so the offset of 0.3 shows up
    // in x and the -0.4 stays in y.
    EXPECT_EQ(rb->worldCenterOfMass(), (Vector3{5.3f, 0.6f, 3}));
    Frames(10);
    EXPECT_EQ(go->transform()->position(), (Vector3{5, 1, 3}));
    // A spin now turns the body about its new centre: the origin circles it.
    rb->setAngularVelocity({0, 1, 0});
    // Half a second at 1 rad/s. The centre must stay where it was while the origin keeps its
    // distance of 0.5 m, the length of (0, -0.4, 0.3).
    Frames(25);
    EXPECT_NEAR(Vector3::Distance(go->transform()->position(), rb->worldCenterOfMass()),
                Vector3(0, -0.4f, 0.3f).magnitude(), 1e-3f);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 5.3f, 1e-3f);
    EXPECT_NEAR(rb->worldCenterOfMass().z, 3.0f, 1e-3f);
}

TEST_F(PhysicsTest, HeadOnCollisionReportsPreStepRelativeVelocityThenEnds) {
    Physics::setGravity(Vector3::zero());
    std::vector<std::string> log;
    GameObject* a = Box("a", {-3, 0, 0});
    GameObject* b = Box("b", {3, 0, 0});
    for (GameObject* g : {a, b}) {
        // Full bounce on both boxes, so they part again and the exit callbacks come within the 60
        // frames.
        g->GetComponent<BoxCollider>()->setBounciness(1.0f);
        g->AddComponent<ContactRecorder>()->log = &log;
        g->GetComponent<Rigidbody>()->setAngularDrag(0);
    }
    a->GetComponent<Rigidbody>()->setVelocity({10, 0, 0});
    b->GetComponent<Rigidbody>()->setVelocity({-10, 0, 0});
    // The faces are 5 m apart and close at 20 m/s, so they meet after about 0.25 s, or 13 frames.
    Frames(60);
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "a:CollisionEnter:b");
    EXPECT_EQ(log[1], "b:CollisionEnter:a");
    EXPECT_NE(std::find(log.begin(), log.end(), "a:CollisionExit:b"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "b:CollisionExit:a"), log.end());
    const Collision& c = a->GetComponent<ContactRecorder>()->collisions.at(0);
    // The speed is that before the solver acted; after the bounce the x component would have the
    // opposite sign. Here it is -10 - 10 = -20.
    EXPECT_NEAR(c.relativeVelocity.magnitude(), 20.0f, 0.5f);
    EXPECT_NEAR(c.relativeVelocity.x, -20.0f, 0.5f) << "the other's velocity minus this one's";
    // Stops here if there is no contact, since the next lines read the first one.
    ASSERT_GT(c.contactCount(), 0);
    EXPECT_NEAR(c.GetContact(0).normal.x, -1.0f, 1e-3f) << "normals point from the other towards the receiver";
    EXPECT_NEAR(c.GetContact(0).point.x, 0.0f, 0.5f);
    EXPECT_EQ(c.rigidbody, b->GetComponent<Rigidbody>());
    // They bounced apart.
    EXPECT_LT(a->GetComponent<Rigidbody>()->velocity().x, -5.0f);
}

TEST_F(PhysicsTest, TriggerEnterStayExitForATeleportedBodyReachBothSides) {
    Physics::setGravity(Vector3::zero());
    std::vector<std::string> log;
    GameObject* zone = GameObject::Create("zone");
    zone->AddComponent<BoxCollider>(Vector3{4, 4, 4})->setTrigger(true);
    zone->AddComponent<ContactRecorder>()->log = &log;
    // The body's collider sits on a child: the body's object hears about it too.
    GameObject* car = GameObject::Create("car");
    car->transform()->setPosition({20, 0, 0});
    car->AddComponent<Rigidbody>();
    car->AddComponent<ContactRecorder>()->log = &log;
    GameObject* part = GameObject::Create("part", car->transform());
    part->AddComponent<BoxCollider>();
    Frames(2);
    EXPECT_TRUE(log.empty());
    // Moved through the transform, without telling the body; the next step must pick up the new
    // place.
    car->transform()->setPosition({0, 0, 0});
    Frames(1);
    // The zone is told of the child's collider, while the car, which has no collider of its own,
    // is told because its Rigidbody owns that child.
    EXPECT_EQ(log, (std::vector<std::string>{"zone:TriggerEnter:part", "car:TriggerEnter:zone"}));
    log.clear();
    Frames(3);
    // Three steps with one stay for each side.
    EXPECT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0], "zone:TriggerStay:part");
    log.clear();
    // The other way to move a body. The step that finds the pair apart reports the exit alone,
    // with no last stay.
    car->GetComponent<Rigidbody>()->Teleport({0, 30, 0});
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"zone:TriggerExit:part", "car:TriggerExit:zone"}));
    log.clear();
    // A disabled handler hears nothing.
    zone->GetComponent<ContactRecorder>()->setEnabled(false);
    car->transform()->setPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"car:TriggerEnter:zone"}));
}

TEST_F(PhysicsTest, TriggerCallbacksComeBeforeCollisionCallbacksWithinAStep) {
    // The ground pair is older than the zone pair, so a plain pair order would put the
    // collision first.
    Ground();
    std::vector<std::string> log;
    GameObject* box = Box("box", {0, 0.5f, 0});
    box->AddComponent<ContactRecorder>()->log = &log;
    GameObject* zone = GameObject::Create("zone");
    // The resting box lies inside this zone, so each step has one trigger pair and one collision
    // pair to report.
    zone->AddComponent<BoxCollider>(Vector3{4, 4, 4})->setTrigger(true);
    for (int frame = 0; frame < 4; ++frame) {
        log.clear();
        Frames(1);  // one fixed step
        SCOPED_TRACE("frame " + std::to_string(frame));
        ASSERT_EQ(log.size(), 2u);
        // Searching from position 0 tests for a prefix, so Enter in the first frame and Stay in
        // later ones both pass.
        EXPECT_EQ(log[0].rfind("box:Trigger", 0), 0u) << log[0];
        EXPECT_EQ(log[1].rfind("box:Collision", 0), 0u) << log[1];
    }
}

TEST_F(PhysicsTest, IgnoredLayersPassThroughAndRestoreCollision) {
    Ground();
    GameObject* box = Box("box", {0, 1, 0});
    box->setLayer(9);
    Physics::IgnoreLayerCollision(8, 9);
    // Asks with the layers the other way round, since the setting belongs to the pair and not to
    // an order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    Frames(50);
    // One second of free fall is about 4.9 m, which takes the box from y = 1 to nearly -4.
    EXPECT_LT(box->transform()->position().y, -1.0f) << "fell through the ground";
    Physics::IgnoreLayerCollision(8, 9, false);
    box->GetComponent<Rigidbody>()->Teleport({0, 1, 0});
    // The fall left it moving down at almost 10 m/s; that speed is cleared so that the second drop
    // starts from rest.
    box->GetComponent<Rigidbody>()->setVelocity(Vector3::zero());
    Frames(100);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, CompoundBodyReportsWhichChildCollided) {
    std::vector<std::string> log;
    GameObject* ground = Ground();
    ground->AddComponent<ContactRecorder>()->log = &log;
    GameObject* car = GameObject::Create("car");
    car->transform()->setPosition({0, 1.0f, 0});
    Rigidbody* rb = car->AddComponent<Rigidbody>();
    GameObject* low = GameObject::Create("low", car->transform());
    low->transform()->setLocalPosition({0, -0.5f, 0});
    low->AddComponent<SphereCollider>(0.25f);
    GameObject* high = GameObject::Create("high", car->transform());
    high->transform()->setLocalPosition({0, 1.0f, 0});
    high->AddComponent<SphereCollider>(0.25f);
    EXPECT_EQ(rb->colliders().size(), 2u);
    // Two equal spheres at -0.5 and 1.0 balance halfway, at 0.25.
    EXPECT_NEAR(rb->centerOfMass().y, 0.25f, 1e-4f);
    // The body stands on its lower sphere alone. Without the freeze it could tip over and bring
    // the upper one down to the ground.
    rb->setFreezeRotation(true);
    Frames(60);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "ground:CollisionEnter:low");
    EXPECT_EQ(std::count(log.begin(), log.end(), "ground:CollisionEnter:high"), 0);
}

TEST_F(PhysicsTest, NonFiniteValuesAreRejectedNamingTheCaller) {
    std::vector<std::string> errors;
    // Keeps errors only. The sink holds a reference to the local vector, so it is taken out again
    // before the test ends.
    Log::SetSink([&](LogLevel l, const std::string& s) {
        if (l == LogLevel::Error) errors.push_back(s);
    });
    GameObject* go = Box("box", {0, 5, 0});
    Rigidbody* rb = go->GetComponent<Rigidbody>();
    rb->setVelocity({1, 0, 0});
    rb->AddForce({std::nanf(""), 0, 0});
    // The rejected call must leave the velocity of 1 set above, which the last check reads back.
    rb->setVelocity({0, Math::Infinity, 0});
    // A sound force at a bad point is turned down as well.
    rb->AddForceAtPosition({0, 1, 0}, {std::nanf(""), 0, 0});
    Log::SetSink(nullptr);
    ASSERT_EQ(errors.size(), 3u);
    // TestBody is the method GoogleTest generates around this block, so finding it shows that the
    // message names the calling function.
    EXPECT_NE(errors[0].find("TestBody"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("'box'"), std::string::npos) << errors[0];
    Frames(1);
    EXPECT_TRUE(rb->velocity().isFinite());
    EXPECT_TRUE(go->transform()->position().isFinite());
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsMovePositionAndPushesDynamicOnes) {
    Physics::setGravity(Vector3::zero());
    GameObject* pusher = Box("pusher", {0, 0, 0});
    Rigidbody* k = pusher->GetComponent<Rigidbody>();
    k->setKinematic(true);
    GameObject* ball = Box("ball", {1.5f, 0, 0});
    // Each step moves the pusher 0.1 m, or 5 m/s. The gap between the two boxes is 0.5 m, so it
    // closes after about five steps and the rest of the way pushes.
    for (int i = 1; i <= 20; ++i) {
        k->MovePosition({0.1f * i, 0, 0});
        Frames(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 2.0f, 1e-4f);
    EXPECT_GT(ball->transform()->position().x, 2.4f) << "pushed along";
    EXPECT_GT(ball->GetComponent<Rigidbody>()->velocity().x, 1.0f);
}

namespace {
// Rays through the accelerator and through Bullet's world ray test must agree: a rotated and
// scaled static mesh, an untransformed one, static boxes, spheres and triggers, and dynamic,
// kinematic and trigger-carrying bodies, few (scanned) or many (found through the broadphase).
TEST_F(PhysicsTest, AcceleratedRaysMatchBulletWorldRayTest) {
    for (int bodies : {3, 40}) {
        SCOPED_TRACE("bodies " + std::to_string(bodies));
        // The second pass starts from an empty scene with physics installed anew, so the objects
        // of the first are not hit.
        Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(0.02));
        Physics::Install();
        GameObject* tilted = GameObject::Create("tilted");
        tilted->setLayer(8);
        tilted->transform()->setPosition({3, 1, -2});
        tilted->transform()->setEulerAngles({10, 30, 5});
        tilted->transform()->setLocalScale({1.5f, 1, 0.7f});
        tilted->AddComponent<MeshCollider>(Ramp());
        GameObject* flat = GameObject::Create("flat");
        flat->AddComponent<MeshCollider>(Ramp());
        flat->transform()->setPosition({0, -4, 0});
        GameObject* wall = GameObject::Create("wall");
        wall->setLayer(10);
        wall->transform()->setPosition({-6, 2, 4});
        wall->transform()->setEulerAngles({0, 40, 0});
        wall->AddComponent<BoxCollider>(Vector3{6, 4, 0.5f});
        GameObject* ball = GameObject::Create("ball");
        ball->transform()->setPosition({5, 3, 5});
        ball->AddComponent<SphereCollider>(1.5f);
        GameObject* zone = GameObject::Create("zone");
        zone->transform()->setPosition({0, 2, -5});
        zone->AddComponent<BoxCollider>(Vector3{8, 4, 3})->setTrigger(true);
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> u(-10, 10);
        std::vector<Transform*> placed;
        for (int i = 0; i < bodies; ++i) {
            // The seed is the same in each pass, so the scene and the rays can be repeated when a
            // ray number is reported.
            GameObject* b = Box("body" + std::to_string(i), {u(rng), 2 + u(rng) * 0.5f, u(rng)}, {1, 0.6f, 1.4f});
            b->setLayer(9);
            b->GetComponent<Rigidbody>()->setUseGravity(false);
            placed.push_back(b->transform());
            // With three bodies there is one of each kind: plain dynamic, kinematic, and dynamic
            // with a trigger. The sensor's radius of 0.8 reaches past the box's half sizes of 0.5,
            // 0.3 and 0.7, so a ray can meet it before the box.
            if (i % 3 == 1) b->GetComponent<Rigidbody>()->setKinematic(true);
            if (i % 3 == 2) {
                GameObject* sensor = GameObject::Create("sensor" + std::to_string(i));
                sensor->transform()->SetParent(b->transform(), false);
                sensor->AddComponent<SphereCollider>(0.8f)->setTrigger(true);
            }
        }
        // The one step taken; nothing moves during the rays, so both methods are asked about the
        // same scene.
        Physics::Simulate(0.02f);

        const uint32_t masks[] = {Physics::DefaultRaycastLayers, LayerMask::GetMask({"Road"}),
                                  LayerMask::GetMask({"Player", "Offroad"})};
        std::set<std::string> seen;
        int hits = 0, ties = 0;
        for (int i = 0; i < 3000; ++i) {
            const Vector3 origin{u(rng), u(rng) * 0.5f + 2, u(rng)};
            Vector3 dir{u(rng), u(rng), u(rng)};
            if (i % 4 == 0) dir = Vector3::down();
            // Aimed at each body in turn, since a random direction would often miss such small
            // boxes.
            if (i % 4 == 1) dir = placed[static_cast<size_t>(i / 4) % placed.size()]->position() - origin;  // at a body
            const float length = 1 + std::fabs(u(rng)) * 3;
            // Masks repeat every 3 rays and directions every 4, so each kind of direction meets
            // each mask. The trigger mode follows odd and even numbers, which means straight-down
            // rays ignore triggers and aimed ones collide with them.
            const uint32_t mask = masks[i % 3];
            const auto triggers = i % 2 ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
            RaycastHit slow, fast;
            // The switch belongs to the shared world, so it is set before each pair of queries;
            // the same ray goes first through Bullet and then through the accelerator.
            PhysicsWorld::Get().setRayAccelerated(false);
            const bool slowHit = Physics::Raycast(origin, dir, slow, length, mask, triggers);
            const auto slowAll = Physics::RaycastAll(origin, dir, length, mask, triggers);
            PhysicsWorld::Get().setRayAccelerated(true);
            const bool fastHit = Physics::Raycast(origin, dir, fast, length, mask, triggers);
            const auto fastAll = Physics::RaycastAll(origin, dir, length, mask, triggers);
            ASSERT_EQ(fastHit, slowHit) << "ray " << i;
            ASSERT_EQ(fastAll.size(), slowAll.size()) << "ray " << i;
            if (!slowHit) continue;
            ++hits;
            // The first four letters tell the kind: body12 becomes body, sensor2 becomes sens. The
            // list after the loop checks that each kind was the nearest hit at least once.
            seen.insert(slow.collider->name().substr(0, 4));
            ASSERT_NEAR(fast.distance, slow.distance, 1e-5f) << "ray " << i;
            // Where two surfaces lie equally far away, either may be named, so point and normal
            // are not compared. The distance was already checked above, and few such cases are
            // allowed.
            if (fast.collider != slow.collider || fast.triangleIndex != slow.triangleIndex) {
                ++ties;  // two surfaces at the same distance
                continue;
            }
            EXPECT_LE((fast.point - slow.point).magnitude(), 1e-5f) << "ray " << i;
            EXPECT_LE((fast.normal - slow.normal).magnitude(), 1e-5f) << "ray " << i;
        }
        PhysicsWorld::Get().setRayAccelerated(true);
        // Guards against a run in which both methods agree only because nearly all rays miss.
        EXPECT_GT(hits, 500);
        EXPECT_LE(ties, 3);
        for (const char* kind : {"tilt", "flat", "wall", "ball", "zone", "body", "sens"}) EXPECT_TRUE(seen.count(kind)) << kind;
    }
}
}  // namespace


TEST_F(PhysicsTest, PropsWithASleepThresholdSleepAtRestAndWakeWhenDisturbed) {
    Ground();
    // Half its height is 0.35, so it drops 0.25 m before it can rest.
    GameObject* prop = Box("prop", {0, 0.6f, 0}, {0.4f, 0.7f, 0.4f}, 4.0f);
    GameObject* car = Box("car", {-6, 0.6f, 0}, {1, 1, 1}, 1000.0f);
    Rigidbody* p = prop->GetComponent<Rigidbody>();
    Rigidbody* c = car->GetComponent<Rigidbody>();
    // Only this body gets a threshold; the car keeps the default and serves as the comparison.
    p->setSleepThreshold(0.15f);
    Frames(200);  // 4 s at rest
    EXPECT_TRUE(p->IsSleeping());
    EXPECT_FALSE(c->IsSleeping()) << "a body without a threshold stays awake";
    const Vector3 rest = prop->transform()->position();

    // A force wakes it and moves it.
    p->AddForce({20, 0, 0}, ForceMode::Impulse);
    EXPECT_FALSE(p->IsSleeping());
    Frames(5);
    EXPECT_GT(prop->transform()->position().x, rest.x + 0.05f);
    Frames(300);
    ASSERT_TRUE(p->IsSleeping()) << "asleep again once it settles";

    // A moving body that runs into the sleeping one knocks it away.
    const Vector3 before = prop->transform()->position();
    // Placed 3 m back along x at resting height, so it slides into the prop instead of dropping on
    // it.
    car->transform()->setPosition({before.x - 3, 0.5f, before.z});
    c->setVelocity({8, 0, 0});
    // The faces are 2.3 m apart, about 0.3 s at 8 m/s, which leaves more than half of the 40
    // frames for the push.
    Frames(40);
    EXPECT_FALSE(p->IsSleeping());
    EXPECT_GT(prop->transform()->position().x, before.x + 0.5f);

    // Moved by hand while asleep: it falls from where it was put.
    Frames(400);
    ASSERT_TRUE(p->IsSleeping());
    // Taken before the move: the height the prop would keep if it stayed asleep in mid-air.
    const float lifted = prop->transform()->position().y + 2;
    p->Teleport(prop->transform()->position() + Vector3{0, 2, 0});
    // A fall of 2 m takes about 0.64 s and this runs 1.2 s, so it has time to land.
    Frames(60);
    EXPECT_LT(prop->transform()->position().y, lifted - 1.5f);
}

TEST_F(PhysicsTest, RestingPropReportsNoStayWhileAsleepAndHandlersAddedLaterAreCalled) {
    GameObject* ground = Ground();
    GameObject* prop = Box("prop", {0, 0.5f, 0}, {1, 1, 1}, 4.0f);
    Rigidbody* p = prop->GetComponent<Rigidbody>();
    p->setSleepThreshold(0.15f);
    std::vector<std::string> log;
    // The touch begins here, with no handler on either object.
    Frames(5);
    // Added once the touch is under way: it is called from the next step on.
    auto* rec = prop->AddComponent<ContactRecorder>();
    rec->log = &log;
    Frames(2);
    ASSERT_FALSE(log.empty());
    // Stay and not Enter: the late handler joins a touch already going on and is not given a
    // beginning it missed.
    EXPECT_EQ(log.back(), "prop:CollisionStay:ground");
    Frames(200);
    ASSERT_TRUE(p->IsSleeping());
    log.clear();
    Frames(20);
    EXPECT_TRUE(log.empty()) << "asleep on the ground: no stay, and no exit either";
    // Gives 4 kg a sideways speed of 0.25 m/s, enough to wake the prop without lifting it off the
    // ground.
    p->AddForce({0, 0, 1}, ForceMode::Impulse);
    Frames(1);
    ASSERT_FALSE(log.empty());
    // An Enter here would mean that the pair had been dropped during sleep and found again.
    EXPECT_EQ(log.front(), "prop:CollisionStay:ground") << "the touch went on all along";
    // A handler on the static side's object, added while the pair exists, hears it too.
    std::vector<std::string> groundLog;
    ground->AddComponent<ContactRecorder>()->log = &groundLog;
    Frames(1);
    ASSERT_FALSE(groundLog.empty());
    EXPECT_EQ(groundLog.front(), "ground:CollisionStay:prop");
}

TEST_F(PhysicsTest, TriggerSensorOnStaticGroundIsComputedOnlyWhileSomeHandlerHearsIt) {
    Physics::setGravity(Vector3::zero());
    std::vector<std::string> log;
    GameObject* ground = Ground();
    // A car-like body with a wheel sensor that overlaps the ground.
    GameObject* car = Box("car", {0, 2, 0});
    auto* deaf = car->AddComponent<DeafRecorder>();
    deaf->log = &log;
    GameObject* wheel = GameObject::Create("wheel", car->transform());
    // The wheel's centre ends up at y = 0.2 with radius 0.4, so it dips 0.2 m into the ground,
    // while the car's own box stays 1.5 m above it.
    wheel->transform()->setLocalPosition({0, -1.8f, 0});
    wheel->AddComponent<SphereCollider>(0.4f)->setTrigger(true);
    Frames(3);
    // The overlap is there, but neither side has a handler that wants triggers, so no call is
    // made.
    EXPECT_EQ(deaf->triggerCalls, 0);
    EXPECT_TRUE(log.empty());
    // Someone on the ground's side listens: the overlap is seen, by both sides, from now on.
    ground->AddComponent<ContactRecorder>()->log = &log;
    Frames(1);
    // It begins with Enter although the shapes have overlapped for frames, because the pair is
    // looked at for the first time in this step.
    EXPECT_EQ(log, (std::vector<std::string>{"ground:TriggerEnter:wheel", "car:TriggerEnter:ground"}));
    // The deaf handler is called as well: its answer helps decide whether a pair is computed, and
    // does not filter the calls once it is.
    EXPECT_EQ(deaf->triggerCalls, 1);
}

TEST_F(PhysicsTest, ManyContactsBeginAndEndInOrderWhileOthersLandAndMove) {
    // Boxes made first land last, so Bullet's manifolds come out of key order; later one box is
    // lifted and falls back, and one moves from pad to pad within a step (one contact ends, one
    // begins). Each box must see each pad as enter, stays, exit, enter ... and nothing else.
    std::vector<std::string> log;
    for (const char* name : {"west", "east"}) {
        GameObject* pad = GameObject::Create(name);
        // West spans x = -15 to 15 and east 25 to 55, so a box can never touch both at once.
        pad->transform()->setPosition({name[0] == 'w' ? 0.0f : 40.0f, -0.5f, 0});
        pad->AddComponent<BoxCollider>(Vector3{30, 1, 10});
    }
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 6; ++i) {
        // The boxes stand 2.5 m apart and never meet. Box 0 starts 2.4 m above the pad and box 5
        // only 0.4 m, which reverses the landing order.
        GameObject* b = Box("box" + std::to_string(i), {2.5f * static_cast<float>(i - 3), 0.5f + 0.4f * static_cast<float>(6 - i), 0});
        b->AddComponent<ContactRecorder>()->log = &log;
        boxes.push_back(b);
    }
    Frames(60);
    // Back above its own spot, 2.5 m over its resting height. That fall takes about 36 steps, so
    // it is still in the air when box 1 changes pads ten frames later.
    boxes[4]->transform()->setPosition({2.5f, 3, 0});
    Frames(10);
    // Set down at exactly resting height on the far pad, so the old contact ends and the new one
    // begins in the same step.
    boxes[1]->transform()->SetPositionAndRotation({40, 0.5f, 0}, Quaternion::identity());
    Frames(60);
    for (int i = 0; i < 6; ++i) {
        const std::string prefix = "box" + std::to_string(i) + ":Collision";
        // Replays the log as a small state machine for each pad. A pad not seen yet reads as false
        // and 0, so a Stay or Exit before the first Enter fails.
        std::map<std::string, bool> touching;
        std::map<std::string, int> enters;
        for (const std::string& line : log) {
            if (line.rfind(prefix, 0) != 0) continue;
            SCOPED_TRACE(line);
            // From box4:CollisionEnter:west this leaves Enter:west, which splits at the colon into
            // the event and the pad.
            const std::string rest = line.substr(prefix.size());
            const std::string what = rest.substr(0, rest.find(':')), other = rest.substr(rest.find(':') + 1);
            ASSERT_TRUE(other == "west" || other == "east");
            if (what == "Enter") {
                EXPECT_FALSE(touching[other]);
                touching[other] = true;
                ++enters[other];
            } else {
                ASSERT_TRUE(what == "Stay" || what == "Exit");
                EXPECT_TRUE(touching[other]);
                if (what == "Exit") touching[other] = false;
            }
        }
        const std::string pad = i == 1 ? "east" : "west";
        EXPECT_TRUE(touching[pad]) << "box" << i << " ends at rest on " << pad;
        // Box 4 lands twice on west because it was lifted; the others begin each of their touches
        // once.
        EXPECT_EQ(enters[pad], i == 4 ? 2 : 1) << "box" << i;
        // Box 1 must also have left west for good, after one landing there.
        if (i == 1) {
            EXPECT_FALSE(touching["west"]);
            EXPECT_EQ(enters["west"], 1);
        }
    }
}

TEST_F(PhysicsTest, StaticCollidersMovedByHandOrThroughAParentAreSeenNextStep) {
    // Two static colliders share one transform; dropping one must not stop the other following it.
    GameObject* holder = GameObject::Create("holder");
    GameObject* wall = GameObject::Create("wall", holder->transform());
    wall->AddComponent<BoxCollider>(Vector3{1, 4, 4});
    auto* knob = wall->AddComponent<SphereCollider>(0.5f);
    // Disabled before the first step, while the wall's collider on the same transform stays in use
    // and must keep following it.
    knob->setEnabled(false);
    // Gives the x of the first surface met from the left, or a huge number on a miss, so a miss
    // fails the comparison instead of passing by chance.
    auto hitX = [] {
        RaycastHit h;
        return Physics::Raycast({-20, 0, 0}, {1, 0, 0}, h, 100.0f) ? h.point.x : 1e9f;
    };
    struct Move {
        Transform* t;
        Vector3 to;
        float hit;
    };
    // The wall's near face is 0.5 before its centre. Holder at 5 gives 4.5; wall at local -8 is at
    // -3 in the world and gives -3.5; holder back at 0 puts the wall at -8 and gives -8.5. The
    // moves build on each other, so their order matters.
    for (const Move& m : {Move{holder->transform(), {5, 0, 0}, 4.5f}, Move{wall->transform(), {-8, 0, 0}, -3.5f},
                          Move{holder->transform(), {0, 0, 0}, -8.5f}}) {
        if (m.t == holder->transform()) m.t->setPosition(m.to);
        else m.t->setLocalPosition(m.to);
        // One frame is all a moved static collider gets before the ray must find it in its new
        // place.
        Frames(1);
        EXPECT_NEAR(hitX(), m.hit, 1e-3f) << m.t->gameObject()->name() << " moved to " << m.to.x;
    }
}
