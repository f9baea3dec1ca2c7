// The box-against-mesh pass gives Bullet's own results: the same boxes dropped and tumbling on
// the same bumpy mesh, in a stock world and in one using the pass, end bit for bit alike.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/BoxMeshCollisionAlgorithm.h"

namespace {
// One complete Bullet world, stock or with the pass registered. Members are destroyed in reverse
// order, so the bodies and the ground go before the world that points to them; the destructor
// therefore takes them out of the world first.
struct World {
    explicit World(bool boxMeshPass) {
        dispatcher = std::make_unique<btCollisionDispatcher>(&config);
        if (boxMeshPass) {
            // Bullet looks up the algorithm by the ordered pair of shape types, so box-mesh and
            // mesh-box each need an entry.
            dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE, &boxMesh);
            dispatcher->registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &meshBox);
        }
        world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), &broadphase, &solver, &config);
        world->setGravity({0, -9.81f, 0});
    }
    ~World() {
        // Runs from the back because each removal shrinks the array that is being indexed.
        for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i)
            world->removeCollisionObject(world->getCollisionObjectArray()[i]);
    }
    btDefaultCollisionConfiguration config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    BoxMeshCollisionAlgorithm::CreateFunc<false> boxMesh;
    BoxMeshCollisionAlgorithm::CreateFunc<true> meshBox;
    btCollisionObject ground;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btMotionState>> states;
};

// A 24 x 24 m grid of 1 m cells with random heights, tilted and moved off the origin so the
// mesh frame is not the world frame.
struct Terrain {
    Terrain() {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> h(-0.4f, 0.4f);
        const int n = 24;
        // 25 x 25 corners for 24 x 24 cells, stored row by row: corner (x, z) is at z * 25 + x.
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x) heights.push_back(h(rng));
        auto at = [&](int x, int z) { return btVector3(x - n / 2.0f, heights[z * (n + 1) + x], z - n / 2.0f); };
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                mesh.addTriangle(at(x, z), at(x, z + 1), at(x + 1, z + 1));
                mesh.addTriangle(at(x, z), at(x + 1, z + 1), at(x + 1, z));
            }
        // The tree is built here from the triangles already added, so the mesh must be full by
        // now. The shape keeps a pointer to the mesh, which is declared earlier and so outlives
        // it.
        shape = std::make_unique<btBvhTriangleMeshShape>(&mesh, true);
    }
    std::vector<float> heights;
    btTriangleMesh mesh;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// Fills a world with the ground and 36 moving bodies. The generator starts from the same seed at
// each call, so two worlds get the same poses and velocities; the shapes are shared, not copied.
void Populate(World& w, btCollisionShape* ground, btCollisionShape* box, btCompoundShape* car) {
    btTransform groundPose(btQuaternion(btVector3(1, 0, 1).normalized(), 0.12f), btVector3(3, -1, -2));
    w.ground.setCollisionShape(ground);
    w.ground.setWorldTransform(groundPose);
    w.world->addCollisionObject(&w.ground);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-1, 1);
    for (int i = 0; i < 36; ++i) {
        // Every fourth body is the compound, giving 9 cars of 1200 kg and 27 boxes of 15 kg.
        btCollisionShape* shape = i % 4 == 0 ? static_cast<btCollisionShape*>(car) : box;
        const btScalar mass = i % 4 == 0 ? 1200.0f : 15.0f;
        btVector3 inertia;
        shape->calculateLocalInertia(mass, inertia);
        btTransform pose(btQuaternion(btVector3(u(rng), u(rng), u(rng)).normalized(), 3.0f * u(rng)),
                         btVector3(8 * u(rng), 1.5f + (i % 3), 8 * u(rng)));
        w.states.push_back(std::make_unique<btDefaultMotionState>(pose));
        btRigidBody::btRigidBodyConstructionInfo info(mass, w.states.back().get(), shape, inertia);
        w.bodies.push_back(std::make_unique<btRigidBody>(info));
        w.bodies.back()->setLinearVelocity({3 * u(rng), 0, 3 * u(rng)});
        w.bodies.back()->setAngularVelocity({2 * u(rng), 2 * u(rng), 2 * u(rng)});
        // Adding a body hands it the world's gravity, which the constructor has already set.
        w.world->addRigidBody(w.bodies.back().get());
    }
}

// Counts points rather than manifolds, since a manifold can exist for a near pair with no contact
// in it.
int ContactPoints(btCollisionDispatcher& d) {
    int points = 0;
    for (int i = 0; i < d.getNumManifolds(); ++i) points += d.getManifoldByIndexInternal(i)->getNumContacts();
    return points;
}
}  // namespace

TEST(BoxMeshCollisionAlgorithmTest, DroppedBoxesAndCompoundsMoveExactlyAsWithBulletsOwnPass) {
    Terrain terrain;
    btBoxShape box({0.45f, 0.3f, 0.6f});
    btBoxShape lower({0.9f, 0.3f, 2.1f}), cabin({0.8f, 0.35f, 1.1f});
    btCompoundShape car;
    car.addChildShape(btTransform(btQuaternion::getIdentity(), {0, 0.25f, 0}), &lower);
    car.addChildShape(btTransform(btQuaternion::getIdentity(), {0, 0.9f, -0.2f}), &cabin);

    World stock(false), filtered(true);
    Populate(stock, terrain.shape.get(), &box, &car);
    Populate(filtered, terrain.shape.get(), &box, &car);
    int touching = 0;
    for (int step = 0; step < 240; ++step) {
        // With zero substeps Bullet takes exactly one step of the given length, with no leftover
        // time and no interpolation.
        stock.world->stepSimulation(0.02f, 0);
        filtered.world->stepSimulation(0.02f, 0);
        const int points = ContactPoints(*stock.dispatcher);
        ASSERT_EQ(ContactPoints(*filtered.dispatcher), points) << "step " << step;
        ASSERT_EQ(filtered.dispatcher->getNumManifolds(), stock.dispatcher->getNumManifolds()) << "step " << step;
        touching += points > 0;
        for (size_t i = 0; i < stock.bodies.size(); ++i) {
            const btTransform& a = stock.bodies[i]->getWorldTransform();
            const btTransform& b = filtered.bodies[i]->getWorldTransform();
            // Compares bytes, not values: even 0 against -0 would fail. Stopping at the first
            // difference names the step where the worlds part, before it spreads to other bodies.
            ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "body " << i << " at step " << step;
        }
    }
    // Of the 240 steps more than 200 must have contacts, or the equality above would prove little.
    EXPECT_GT(touching, 200);
    // Something still moves at the end: the runs covered rolling and sliding, not only rest.
    int resting = 0;
    for (auto& b : stock.bodies) resting += !b->isActive();
    EXPECT_LT(resting, static_cast<int>(stock.bodies.size()));
}
