/*
 * Loads tracks through the scene manager and checks the objects that come out: surfaces and their
 * layers, route, spawn grid, triggers, markers, tunnels and meshes. The first test walks the whole
 * catalogue and compares each built scene with its catalogue entry and track content. The others
 * take one matter each: the sign chosen for a bend, the errors for bad track text, the physics of
 * a loose cone, and the wet road with its render settings. Scene objects are looked up by path,
 * tag or type, so a scene must be loaded before any lookup, and renaming an object or tag in the
 * builder breaks these tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/physics/Physics.h"
#include "engine/core/LayerMask.h"
#include "scenes/TrackDefinition.h"
#include "scenes/TrackLayout.h"
#include "scenes/TrackMarker.h"
#include "tests/scenes/SceneFixture.h"
#include "vehicles/render/PlanarRealtimeReflection.h"
#include "vehicles/wheels/TireMarksRenderer.h"

namespace {
class TrackSceneTest : public SceneFixture {
protected:
    // The road right under a point, or false.
    static bool RoadBelow(Vector3 p, RaycastHit& hit) {
        // The ray starts 3 above the point and is 10 long, so it finds road from 3 above to 7
        // below it. The mask keeps ground, barriers and props from counting as road.
        return Physics::Raycast(p + Vector3{0, 3, 0}, Vector3::down(), hit, 10.0f, LayerMask::GetMask({"Road"}));
    }
    // Returns the list by value, so callers can index it and keep it.
    static std::vector<Transform*> Children(Transform* t) { return t->children(); }
};
}  // namespace

TEST_F(TrackSceneTest, EveryCatalogueTrackBuildsWithItsRouteMarkersAndLayers) {
    auto catalogue = Catalogue();
    ASSERT_GE(tracks.size(), 6u);
    for (const auto& entry : catalogue["tracks"]) {
        const std::string name = entry["sceneName"];
        // Adds the scene name to each failure below, since the same checks run for every track.
        SCOPED_TRACE(name);
        const bool loop = entry["isLoop"];
        ASSERT_NE(SceneManager::LoadSceneImmediate(name), nullptr);
        auto* layout = GameObject::FindObjectOfType<TrackLayout>();
        ASSERT_NE(layout, nullptr);
        // The catalogue and the track definition each say whether the route is a loop; the two
        // must agree.
        EXPECT_EQ(layout->closed, loop);

        // Layers of the surfaces the car rules test.
        GameObject* road = GameObject::Find("Track/Road");
        ASSERT_NE(road, nullptr);
        ASSERT_GT(road->transform()->childCount(), 10);
        for (Transform* chunk : road->transform()->children()) {
            EXPECT_EQ(chunk->gameObject()->layer(), LayerMask::NameToLayer("Road"));
            EXPECT_NE(chunk->gameObject()->GetComponent<MeshCollider>(), nullptr);
        }
        for (Transform* chunk : GameObject::Find("Track/Ground")->transform()->children())
            EXPECT_EQ(chunk->gameObject()->layer(), LayerMask::NameToLayer("Default"));
        for (Transform* chunk : GameObject::Find("Track/Barriers")->transform()->children())
            EXPECT_EQ(chunk->gameObject()->layer(), LayerMask::NameToLayer("Offroad"));
        // Keyed by the name up to its first underscore, so Cone_0 is filed under Cone. A later
        // prop of the same kind overwrites an earlier one, so the last of each kind is the one
        // compared.
        std::map<std::string, int> propLayers;
        for (Transform* p : GameObject::Find("Track/Props")->transform()->children())
            propLayers[p->name().substr(0, p->name().find('_'))] = p->gameObject()->layer();
        // A kind with no props reads as layer 0 here, because the map's index operator inserts a
        // zero.
        EXPECT_EQ(propLayers["Tree"], LayerMask::NameToLayer("Plant"));
        EXPECT_EQ(propLayers["Rock"], LayerMask::NameToLayer("Offroad"));
        EXPECT_EQ(propLayers["Cone"], LayerMask::NameToLayer("Duba"));

        // The route: waypoints on the road centre, facing along it, closed or open as defined.
        GameObject* route = GameObject::FindWithTag("WaypointCircuit");
        ASSERT_NE(route, nullptr);
        auto wps = Children(route->transform());
        ASSERT_GE(wps.size(), 50u);
        const size_t n = wps.size();
        for (size_t i = 0; i < n; ++i) {
            Vector3 p = wps[i]->position();
            RaycastHit hit;
            ASSERT_TRUE(RoadBelow(p, hit)) << wps[i]->name();
            // Waypoints must sit on the surface itself, within 0.05 of its height, not just
            // somewhere above the road.
            EXPECT_NEAR(hit.point.y, p.y, 0.05f);
            bool last = i + 1 == n;
            // The direction to the next waypoint. With 50 waypoints, the last (index 49) wraps to
            // index 0 on a loop; on an open track it has no next one, so the step from index 48 is
            // used instead.
            Vector3 along = (!last || loop) ? wps[(i + 1) % n]->position() - p : p - wps[i - 1]->position();
            // A dot product of 0.97 allows about 14 degrees between the waypoint's facing and the
            // line to its neighbour, which leaves room for bends.
            EXPECT_GT(Vector3::Dot(wps[i]->forward(), along.normalized()), 0.97f) << wps[i]->name();
        }
        // The gap between the two ends tells the kinds apart: a loop's last waypoint is close to
        // its first, while an open track must finish far from its start.
        const float closing = Vector3::Distance(wps.back()->position(), wps.front()->position());
        if (loop) EXPECT_LT(closing, 30.0f);
        else EXPECT_GT(closing, 300.0f);

        // Spawn grid: leaves under one parent, the first tagged "Respawn", all on the road.
        GameObject* respawn = GameObject::FindWithTag("Respawn");
        ASSERT_NE(respawn, nullptr);
        // The grid is whatever shares a parent with the tagged object, so anything else put under
        // that parent would be taken for a spawn slot.
        auto grid = Children(respawn->transform()->parent());
        ASSERT_GE(grid.size(), 4u);
        // The tagged slot must be the first child, as the order of the children is the order of
        // the grid.
        EXPECT_EQ(grid.front(), respawn->transform());
        for (Transform* s : grid) {
            EXPECT_EQ(s->childCount(), 0);
            RaycastHit hit;
            EXPECT_TRUE(RoadBelow(s->position(), hit)) << s->name();
        }
        EXPECT_GT(Vector3::Distance(grid[0]->position(), grid[2]->position()), 10.0f) << "staggered rows";

        // Finish and arena checkpoints.
        GameObject* finish = GameObject::Find("Track/FinishTrigger");
        ASSERT_NE(finish, nullptr);
        EXPECT_TRUE(finish->GetComponent<BoxCollider>()->isTrigger());
        GameObject* arena = GameObject::FindWithTag("ArenaCheckSpawnpointsParent");
        ASSERT_NE(arena, nullptr);
        // The arena positions are the track file's, on the road and further apart than the
        // 120 m a new checkpoint keeps from the car; the Arena tracks have them.
        auto checks = Children(arena->transform());
        // Stays 0 when no definition carries this scene name, and the scene must then have no
        // arena positions at all.
        size_t listed = 0;
        for (const auto& def : content->tracks)
            if (def->sceneName == name) listed = def->arenaCheckpoints.size();
        EXPECT_EQ(checks.size(), listed);
        // The count above would also match when both sides are empty, so the two arena tracks
        // named here must have at least ten.
        if (name == "QuarryRing" || name == "FrozenLake") EXPECT_GE(checks.size(), 10u);
        for (size_t a = 0; a < checks.size(); ++a) {
            RaycastHit hit;
            EXPECT_TRUE(RoadBelow(checks[a]->position(), hit)) << checks[a]->name();
            // Starts at a + 1 so that each pair is measured once. The distance is a straight line,
            // so two positions far apart along the route still fail if the road doubles back close
            // by.
            for (size_t b = a + 1; b < checks.size(); ++b)
                EXPECT_GT(Vector3::Distance(checks[a]->position(), checks[b]->position()), 120.0f);
        }
        ASSERT_TRUE(layout->checkpoint);
        // The checkpoint is built switched off, and the test reaches it through the layout's own
        // reference.
        EXPECT_FALSE(layout->checkpoint->gameObject()->activeSelf());
        EXPECT_TRUE(layout->checkpoint->gameObject()->GetComponent<BoxCollider>()->isTrigger());
        ASSERT_TRUE(layout->checkpointFirstPos);

        // Signs and replay points, in order along the route, each with a trigger.
        auto inOrder = [](GameObject* parent, TrackMarker::Kind kind) {
            // Below any real distance, so a first marker at 0 passes. After it distances must
            // strictly rise: two markers at the same place fail.
            float last = -1;
            int count = 0;
            for (Transform* t : parent->transform()->children()) {
                auto* m = t->gameObject()->GetComponent<TrackMarker>();
                // Not a fatal assertion, because those need a function returning void and this
                // lambda returns a count. The null case is skipped by hand instead.
                EXPECT_NE(m, nullptr);
                if (!m) continue;
                EXPECT_EQ(m->kind, kind);
                // The index must equal the position among the marked children. A child without a
                // marker is not counted, so one gap also shows up as wrong indexes after it.
                EXPECT_EQ(m->index, count);
                EXPECT_GT(m->distance, last) << t->name();
                last = m->distance;
                EXPECT_TRUE(t->gameObject()->GetComponent<BoxCollider>()->isTrigger());
                ++count;
            }
            return count;
        };
        GameObject* signs = GameObject::FindWithTag("Signs");
        ASSERT_NE(signs, nullptr);
        EXPECT_GE(inOrder(signs, TrackMarker::Kind::Sign), 3);
        GameObject* replay = GameObject::FindWithTag("ReplayPositionsParent");
        ASSERT_NE(replay, nullptr);
        EXPECT_GE(inOrder(replay, TrackMarker::Kind::ReplayPoint), 5);
        for (Transform* t : replay->transform()->children()) {
            RaycastHit hit;
            // The ray is cast from the centre of the trigger rather than from the object's
            // position, so the replay point itself may stand beside the road.
            EXPECT_TRUE(RoadBelow(t->gameObject()->GetComponent<BoxCollider>()->bounds().center, hit))
                << t->name() << ": its trigger lies on the road";
        }

        // The catalogue holds only a yes or no, so a track with a tunnel must have exactly one.
        EXPECT_EQ(layout->tunnels.size(), entry["hasTunnel"].get<bool>() ? 1u : 0u);
        GameObject* cam = GameObject::FindWithTag("MainCamera");
        ASSERT_NE(cam, nullptr);
        EXPECT_NE(cam->GetComponent<Camera>(), nullptr);
        EXPECT_NE(GameObject::FindObjectOfType<Light>(), nullptr);
        for (MeshRenderer* r : GameObject::FindObjectsOfType<MeshRenderer>()) {
            MeshFilter* f = r->gameObject()->GetComponent<MeshFilter>();
            ASSERT_NE(f, nullptr) << r->gameObject()->name();
            ASSERT_TRUE(f->sharedMesh());
            EXPECT_FALSE(f->sharedMesh()->triangles.empty()) << r->gameObject()->name();
            // One colour for each vertex; a mesh with vertices but no colours fails.
            EXPECT_EQ(f->sharedMesh()->colors.size(), f->sharedMesh()->vertices.size());
            ASSERT_NE(r->sharedMaterial(), nullptr);
        }
    }
}

TEST_F(TrackSceneTest, SignTypesFollowTheBendsDirectionAndSharpness) {
    // A straight, a right-hand hairpin (180 degrees) and a straight again.
    TrackDefinition def;
    def.sceneName = "Hairpin";
    def.closed = false;
    def.roadWidth = 10;
    // Runs up x = 0 to z = 300, turns through (40, 340) and comes back down x = 80, so the heading
    // swings from +z to -z by way of +x, which is to the right.
    def.centerLine = {{0, 0, 0}, {0, 0, 150}, {0, 0, 300}, {40, 0, 340}, {80, 0, 300}, {80, 0, 150}, {80, 0, 0}};
    // The builder captures the definition by value, so it does not depend on this local variable
    // when the scene is loaded.
    SceneManager::Register("Hairpin", -1, [def](Scene&) { TrackSceneBuilder::Build(def); });
    SceneManager::LoadSceneImmediate("Hairpin");
    auto signs = GameObject::FindWithTag("Signs")->transform()->children();
    // The whole bend gets a single sign, although it is made of several centre line points.
    ASSERT_EQ(signs.size(), 1u);
    auto* m = signs[0]->gameObject()->GetComponent<TrackMarker>();
    EXPECT_EQ(m->sign, TrackMarker::SignType::HardRight);
    EXPECT_LT(signs[0]->position().z, 300.0f) << "placed before the bend";
}

TEST_F(TrackSceneTest, BadTrackDefinitionsAreRefusedNamingTheField) {
    // Both strings are bare fields without braces, so a case can join them with one bad field and
    // close the object itself. The base has no centre line, which the first case relies on.
    const std::string base = R"("sceneName": "T", "closed": false, "surface": "gravel", "roadWidth": 9)";
    // This route is 200 long, the limit that the arena checkpoint cases measure against.
    const std::string line = R"("centerLine": [[0,0,0],[0,0,100],[0,0,200]])";
    struct Case {
        std::string text, expected;
    } cases[] = {
        {"{" + base + "}", "T.json: centerLine: must be a list"},
        {"{" + base + ", " + line + ", \"colour\": 1}", "T.json: colour: unknown field"},
        {R"({"sceneName": "T", "closed": false, "surface": "mud", "roadWidth": 9, )" + line + "}", "T.json: surface:"},
        {"{" + base + R"(, "centerLine": [[0,0,0]]})", "T.json: centerLine: needs at least"},
        {"{" + base + R"(, "centerLine": [[0,0,0],[0,0],[1,1,1]]})", "T.json: centerLine[1]: must be [x, y, z]"},
        {"{" + base + ", " + line + R"(, "tunnels": [{"start": 0.6, "end": 0.5}]})", "T.json: tunnels[0]:"},
        {"{" + base + ", " + line + R"(, "fog": {"start": 100, "end": 50}})", "T.json: fog.end:"},
        {"{" + base + ", " + line + R"(, "props": {"trees": -3}})", "T.json: props.trees:"},
        {"{" + base + ", " + line + R"(, "startLights": 5})", "T.json: startLights:"},
        {"{" + base + ", " + line + R"(, "arenaCheckpoints": 50})", "T.json: arenaCheckpoints: must be a list"},
        {"{" + base + ", " + line + R"(, "arenaCheckpoints": [50, -1]})", "T.json: arenaCheckpoints[1]: must lie on the route"},
        {"{" + base + ", " + line + R"(, "arenaCheckpoints": [201]})", "T.json: arenaCheckpoints[0]: must lie on the route"},
        {"{ nope", "T.json: (file): not valid JSON"},
        {"{" + base + ", " + line + R"(, "wetPatches": {"at": 0.5}})", "T.json: wetPatches: must be a list"},
        {"{" + base + ", " + line + R"(, "wetPatches": [{"at": 0.5}]})", "T.json: wetPatches[0].reflectLayers:"},
        {"{" + base + ", " + line + R"(, "wetPatches": [{"resolution": 4096, "reflectLayers": []}]})",
         "T.json: wetPatches[0].resolution:"},
        {"{" + base + ", " + line + R"(, "wetPatches": [{"at": 1.5, "reflectLayers": []}]})", "T.json: wetPatches[0].at:"},
        {"{" + base + ", " + line + R"(, "wetPatches": [{"size": 3, "reflectLayers": []}]})",
         "T.json: wetPatches[0].size: unknown field"},
    };
    // A case that is wrongly accepted is recorded and the loop goes on, so one run shows every
    // such case.
    for (const Case& c : cases) {
        try {
            TrackDefinition::Parse(c.text, "T.json");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. The file and field are pinned, while the wording after the prefix may change.
            EXPECT_EQ(std::string(e.what()).rfind(c.expected, 0), 0u) << e.what();
        }
    }
    // The shared fields are accepted as they stand, which shows that the refusals above come from
    // what each case changes.
    EXPECT_NO_THROW(TrackDefinition::Parse("{" + base + ", " + line + "}", "T.json"));
    // Both ends of the route are allowed: 0 and 200 pass here, while -1 and 201 are refused above.
    EXPECT_EQ(TrackDefinition::Parse("{" + base + ", " + line + R"(, "arenaCheckpoints": [0, 120.5, 200]})", "T.json")
                  .arenaCheckpoints,
              (std::vector<float>{0, 120.5f, 200}));
}

// A car-sized body running into a cone pushes it away instead of stopping dead: cones are loose.
TEST_F(TrackSceneTest, ConesRestOnTheGroundAndGiveWayToACar) {
    SceneManager::LoadSceneImmediate("ForestCircuit");
    GameObject* cone = GameObject::Find("Track/Props/Cone_0");
    ASSERT_NE(cone, nullptr);
    // Lets the cone settle first, so that the distance measured at the end comes from the hit and
    // not from its fall onto the ground.
    Frames(50);
    Vector3 rest = cone->transform()->position();
    EXPECT_GT(rest.y, -5.0f) << "the cone must not fall through the ground";

    GameObject* car = GameObject::Create("Rammer");
    car->AddComponent<BoxCollider>(Vector3{1.8f, 1.2f, 4.0f});
    auto* body = car->AddComponent<Rigidbody>();
    body->setMass(1200);
    // Without gravity the body flies level at the cone, and its loss of speed is not mixed with
    // friction from the ground.
    body->setUseGravity(false);
    Vector3 dir = cone->transform()->forward();
    // Starts 6 behind the cone, facing it. At 20 a second its centre would cover that in 0.3
    // seconds.
    body->Teleport(rest + Vector3{0, 0.8f, 0} - dir * 6.0f, Quaternion::LookRotation(dir));
    body->setVelocity(dir * 20.0f);
    Frames(25);
    // Only speed along the original direction counts, so a body thrown sideways by the hit does
    // not pass.
    EXPECT_GT(Vector3::Dot(body->velocity(), dir), 15.0f) << "the car keeps most of its speed";
    EXPECT_GT(Vector3::Distance(cone->transform()->position(), rest), 2.0f) << "the cone was knocked away";
}

// The harbour's wet stretch is laid over the road from its content, and the race scene renders
// the world at half width with the level's one tyre-mark renderer.
TEST_F(TrackSceneTest, WetStretchMirrorsTheLayersItsContentNamesAndTheWorldRendersAtHalfWidth) {
    SceneManager::LoadSceneImmediate("HarbourSprint");
    GameObject* wet = GameObject::Find("Track/WetAsphalt0");
    ASSERT_NE(wet, nullptr);
    EXPECT_EQ(wet->layer(), 4) << "left out of its own mirror image";
    auto* mirror = wet->GetComponent<PlanarRealtimeReflection>();
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->m_TextureResolution, 256);
    // Compared as a whole mask, so an extra layer fails as well as a missing one.
    EXPECT_EQ(mirror->m_ReflectLayers, LayerMask::GetMask({"Offroad", "Plant", "Player", "AI", "Ghost"}));
    const MaterialPtr m = wet->GetComponent<MeshRenderer>()->sharedMaterial();
    EXPECT_EQ(m->shader(), Shader::Reflective);
    EXPECT_FLOAT_EQ(m->GetFloat("_Reflection"), 0.45f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(wet->transform()->position() + Vector3{0, 5, 0}, Vector3::down(), hit, 10.0f,
                                 LayerMask::GetMask({"Road"})));
    // Allows a height from 0.005 below the road to 0.055 above it: enough for rounding, while a
    // surface sunk by 0.01 already fails.
    EXPECT_NEAR(wet->transform()->position().y - hit.point.y, 0.025f, 0.03f) << "just above the road";

    Frames(1);  // the cull distance is set when its component starts
    Camera* world = Camera::main();
    ASSERT_NE(world, nullptr);
    // The world camera must draw into a texture of its own; this is fatal because the next check
    // reads that texture's width.
    ASSERT_TRUE(world->targetTexture());
    // Integer division rounds down, so a screen 1281 wide would need a texture 640 wide.
    EXPECT_EQ(world->targetTexture()->width(), RenderSystem::width() / 2);
    // The distances are kept per layer and indexed by layer number, so this one concerns layer 9
    // alone.
    EXPECT_FLOAT_EQ(world->layerCullDistances[9], 200.0f);
    EXPECT_NE(TireMarksRenderer::Instance, nullptr);
}
