/*
 * Builds a repeatable race track scene out of generated meshes. Build samples a closed curve into
 * route, lays road, gravel and barriers along it, scatters trees around it, optionally merges all
 * of that into static batches, and then adds cars and a camera. The order matters: the route feeds
 * the strips and barriers, batching has to follow the last piece of scenery, and the camera is
 * placed from the first car. The returned struct only points at the objects.
 */
#include "TestTrackScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatching.h"

namespace {
// Number of samples on the loop, and also the number of barriers.
constexpr int kRoutePoints = 400;

// Creates a child of parent that draws one mesh with one material. The position is local to the
// parent, and a mesh or material may be shared between many objects.
GameObject* MeshObject(const char* name, MeshPtr mesh, MaterialPtr mat, Transform* parent, Vector3 pos = {}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->setLocalPosition(pos);
    go->AddComponent<MeshFilter>(std::move(mesh));
    go->AddComponent<MeshRenderer>(std::move(mat));
    return go;
}

// A strip along the route between lateral offsets a and b (metres right of the centre line).
MeshPtr Ribbon(const std::vector<Vector3>& route, float a, float b, float y, Color c) {
    auto m = std::make_shared<Mesh>();
    size_t n = route.size();
    // Runs one step past the end, so the first cross-section is emitted twice. This closes the
    // loop while the texture coordinate goes on to n instead of jumping back to 0. With 400 points
    // there are 401 pairs, or 802 vertices. The route must not be empty, since the index is taken
    // modulo n.
    for (size_t i = 0; i <= n; ++i) {
        Vector3 p = route[i % n], q = route[(i + 1) % n];
        Vector3 fwd = (q - p).normalized();
        // Up cross forward points to the right, so negative offsets lie left of the centre line.
        // Neighbouring points must differ, or there is no direction to work from.
        Vector3 right = Vector3::Cross(Vector3::up(), fwd).normalized();
        m->vertices.push_back(p + right * a + Vector3(0, y, 0));
        m->vertices.push_back(p + right * b + Vector3(0, y, 0));
        float shade = (i % 2) ? 1.0f : 0.96f;
        // Every second cross-section is slightly darker, which gives faint bands along the strip.
        // The added alpha makes up for the scaling: 0.96 + 0.04 = 1, so an opaque colour stays
        // opaque.
        m->colors.push_back(c * shade + Color(0, 0, 0, 1 - shade));
        m->colors.push_back(c * shade + Color(0, 0, 0, 1 - shade));
        m->normals.push_back(Vector3::up());
        m->normals.push_back(Vector3::up());
        m->uv.push_back({0, static_cast<float>(i)});
        m->uv.push_back({1, static_cast<float>(i)});
    }
    for (uint32_t i = 0; i < n; ++i) {
        // Pairs are stored left then right, so segment i starts at vertex 2i. The last one, i =
        // 399, uses vertices 798 to 801, which exist thanks to the extra pair. The triangles face
        // up only while a is less than b.
        uint32_t l0 = i * 2, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        // Facing up: the side Cross(b - a, c - a) points to.
        m->triangles.insert(m->triangles.end(), {l0, l1, r1, l0, r1, r0});
    }
    m->RecalculateBounds();
    return m;
}
}  // namespace

// Maps t from 0 to 1 onto one lap of an ellipse bent by two smaller waves. The waves run a whole
// number of times per lap, so t = 0 and t = 1 meet at (520, 0, 50), and values past 1 start
// another lap.
Vector3 TestTrackScene::PointOnRoute(float t) const {
    float a = t * Math::PI * 2.0f;
    return {Math::Cos(a) * 520.0f + Math::Sin(a * 3.0f) * 60.0f, 0.0f,
            Math::Sin(a) * 380.0f + Math::Cos(a * 2.0f) * 50.0f};
}

// The car is built around a ground-level origin with +z as its front. It has no parent and is not
// added to cars; the caller places it.
GameObject* TestTrackScene::MakeCar(Color paint) {
    GameObject* car = GameObject::Create("Car");
    Transform* t = car->transform();
    MaterialPtr body = MakeMaterial(Shader::CarPaint, paint, "paint");
    MaterialPtr glass = MakeMaterial(Shader::Glass, Color(0.15f, 0.2f, 0.25f, 0.55f), "glass");
    MaterialPtr tyre = MakeMaterial(Shader::Lit, Color(0.12f, 0.12f, 0.12f), "tyre");
    MaterialPtr glow = MakeMaterial(Shader::Additive, Color(1, 0.1f, 0.05f), "brake");
    MeshObject("kasa", PrimitiveMesh::Box({1.8f, 0.6f, 4.2f}), body, t, {0, 0.65f, 0});
    MeshObject("cabin", PrimitiveMesh::Box({1.5f, 0.5f, 2.0f}), body, t, {0, 1.2f, -0.3f});
    // Slightly wider than the cabin (1.56 against 1.5) but lower and shorter, so it shows as side
    // windows without hiding the cabin.
    MeshObject("glass", PrimitiveMesh::Box({1.56f, 0.42f, 1.6f}), glass, t, {0, 1.2f, -0.3f});
    for (int i = 0; i < 4; ++i) {
        // Odd wheels are on the right and the first two are in front, so i = 0 is front left. The
        // height equals the radius, which rests the wheel on the ground.
        float x = (i % 2) ? 0.85f : -0.85f, z = (i < 2) ? 1.35f : -1.35f;
        MeshObject("wheel", PrimitiveMesh::CylinderX(0.34f, 0.26f, 14), tyre, t, {x, 0.34f, z});
    }
    // The body ends at z = -2.1, so the light sticks out a little behind it.
    MeshObject("brake", PrimitiveMesh::Box({1.5f, 0.12f, 0.05f}), glow, t, {0, 0.8f, -2.12f});
    return car;
}

TestTrackScene TestTrackScene::Build(bool batch) {
    TestTrackScene s;
    // These settings are global and outlive the returned struct; the render fixture resets them
    // before each test.
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color(0.70f, 0.76f, 0.82f);
    RenderSettings::fogStartDistance = 80.0f;
    RenderSettings::fogEndDistance = 700.0f;
    RenderSettings::ambientLight = Color(0.42f, 0.45f, 0.5f);

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->setRotation(Quaternion::Euler(40, 150, 0));
    auto* light = sun->AddComponent<Light>();
    light->intensity = 1.0f;
    light->color = Color(1.0f, 0.95f, 0.85f);

    // t stops short of 1, so the first point is not stored twice. Ribbon and the barrier loop
    // close the gap by wrapping the index.
    for (int i = 0; i < kRoutePoints; ++i) s.route.push_back(s.PointOnRoute(static_cast<float>(i) / kRoutePoints));

    s.scenery = GameObject::Create("Scenery");
    Transform* root = s.scenery->transform();
    // Ground, gravel and road lie at -0.05, 0.01 and 0.02. The small gaps keep the layers from
    // flickering through one another.
    MeshObject("Ground", PrimitiveMesh::Plane(3000, 3000), MakeMaterial(Shader::Lit, Color(0.33f, 0.50f, 0.22f), "grass"),
               root, {0, -0.05f, 0});
    MeshObject("Road", Ribbon(s.route, -5, 5, 0.02f, Color(0.30f, 0.30f, 0.32f)),
               MakeMaterial(Shader::Lit, Color::white(), "asphalt"), root);
    MaterialPtr gravel = MakeMaterial(Shader::Lit, Color(0.62f, 0.53f, 0.40f), "gravel");
    MeshObject("GravelL", Ribbon(s.route, -8, -5, 0.01f, Color::white()), gravel, root);
    MeshObject("GravelR", Ribbon(s.route, 5, 8, 0.01f, Color::white()), gravel, root);

    MaterialPtr barrier = MakeMaterial(Shader::Lit, Color(0.85f, 0.85f, 0.85f), "barrier");
    MaterialPtr stripe = MakeMaterial(Shader::Lit, Color(0.8f, 0.1f, 0.1f), "barrier-stripe");
    MeshPtr rail = PrimitiveMesh::Box({0.3f, 0.8f, 5.6f});
    for (int i = 0; i < kRoutePoints; ++i) {
        // The modulo joins the last barrier to the first route point.
        Vector3 p = s.route[static_cast<size_t>(i)], q = s.route[static_cast<size_t>((i + 1) % kRoutePoints)];
        Vector3 fwd = (q - p).normalized();
        Vector3 right = Vector3::Cross(Vector3::up(), fwd).normalized();
        // Centred on the segment, 9 m to the right and so 1 m beyond the gravel. Lifting it by
        // half its 0.8 m height stands it on y = 0. The shared mesh and two alternating materials
        // suit batching.
        GameObject* b = MeshObject("Barrier", rail, (i % 2) ? barrier : stripe, root, (p + q) * 0.5f + right * 9.0f + Vector3(0, 0.4f, 0));
        b->transform()->setRotation(Quaternion::LookRotation(fwd));
    }

    // A fixed seed gives the same trees in each build. Adding, removing or reordering random calls
    // below moves them.
    Random::InitState(7);
    MeshPtr crown = PrimitiveMesh::ConeY(2.2f, 7.0f, 8, Color(0.16f, 0.36f, 0.16f));
    MeshPtr trunk = PrimitiveMesh::Box({0.4f, 1.6f, 0.4f}, Color(0.35f, 0.24f, 0.14f));
    MaterialPtr leaves = MakeMaterial(Shader::Lit, Color::white(), "leaves");
    MaterialPtr bark = MakeMaterial(Shader::Lit, Color::white(), "bark");
    int trees = 0;
    while (trees < 1500) {
        Vector3 base = s.PointOnRoute(Random::value());
        Vector3 p = base + Vector3(Random::Range(-120.0f, 120.0f), 0, Random::Range(-120.0f, 120.0f));
        float nearest = 1e9f;
        // Every fourth route point is enough here, which means 100 distance checks per candidate
        // instead of 400.
        for (size_t i = 0; i < s.route.size(); i += 4) nearest = Math::Min(nearest, Vector3::Distance(p, s.route[i]));
        // Too close to the road. A rejected spot is not counted, so the loop still ends with
        // exactly 1500 trees.
        if (nearest < 14.0f) continue;
        GameObject* tree = GameObject::Create("Tree", root);
        tree->transform()->setLocalPosition(p);
        // Scaling the parent keeps crown and trunk in proportion.
        tree->transform()->setLocalScale(Vector3::one() * Random::Range(0.8f, 1.4f));
        MeshObject("Crown", crown, leaves, tree->transform(), {0, 1.2f, 0});
        MeshObject("Trunk", trunk, bark, tree->transform(), {0, 0.8f, 0});
        ++trees;
    }
    // Cars are created afterwards and outside the scenery root, so they stay separate objects that
    // can move.
    if (batch) StaticBatching::Combine(s.scenery);

    const Color paints[] = {{0.75f, 0.05f, 0.05f}, {0.05f, 0.2f, 0.7f}, {0.95f, 0.75f, 0.05f}, {0.9f, 0.9f, 0.92f}};
    for (int i = 0; i < 4; ++i) {
        GameObject* car = MakeCar(paints[i]);
        // The cars start at t = 0.002, 0.006, 0.010 and 0.014, alternately left and right of the
        // centre line. The first is the rearmost, so a camera behind it has the others ahead.
        float t = 0.002f + static_cast<float>(i) * 0.004f;
        // A second point just ahead gives the direction of travel.
        Vector3 p = s.PointOnRoute(t), q = s.PointOnRoute(t + 0.001f);
        car->transform()->SetPositionAndRotation(p + Vector3::Cross(Vector3::up(), (q - p).normalized()) * ((i % 2) ? 2.0f : -2.0f),
                                                 Quaternion::LookRotation(q - p));
        s.cars.push_back(car);
        GameObject* dust = GameObject::Create("Dust", car->transform());
        dust->transform()->setLocalPosition({0, 0.3f, -2.3f});
        // Turns the emitter's forward axis to point mostly backwards, away from the car.
        dust->transform()->setLocalRotation(Quaternion::Euler(-160, 0, 0));
        auto* ps = dust->AddComponent<ParticleSystem>();
        // 40 particles a second living 1.5 s come to about 60 alive per car.
        ps->setEmissionRate(40);
        ps->setStartLifetime(1.5f);
        ps->setStartSpeed(3);
        ps->setStartSize(1.4f);
        ps->setStartColor(MinMaxGradient(Color(0.6f, 0.5f, 0.4f, 0.5f), Color(0.7f, 0.6f, 0.5f, 0.3f)));
        ps->overLifetime.endSize = 2.5f;
    }

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->setTag("MainCamera");
    s.camera = camGo->AddComponent<Camera>();
    s.camera->fieldOfView = 60.0f;
    s.camera->nearClipPlane = 0.3f;
    s.camera->farClipPlane = 900.0f;
    // Needs both the camera and the first car to be set.
    s.PlaceChaseCamera(0.0f);
    return s;
}

// Needs at least one car and a camera. With along = 0 the camera is 9 m behind the car and 3.2 m
// up; a larger value moves it closer, so 4 leaves 5 m.
void TestTrackScene::PlaceChaseCamera(float along) const {
    GameObject* car = cars.front();
    Vector3 fwd = car->transform()->forward();
    Vector3 pos = car->transform()->position() - fwd * (9.0f - along) + Vector3(0, 3.2f, 0);
    // Aims at a point 6 m ahead of the car, so the view tilts down gently and shows the road as
    // well.
    camera->transform()->SetPositionAndRotation(pos, Quaternion::LookRotation(car->transform()->position() + fwd * 6.0f - pos));
}
