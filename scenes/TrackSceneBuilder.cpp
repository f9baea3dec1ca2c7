/*
 * Turns a track definition into a scene by sampling the centre line into a curve and laying road,
 * scenery, triggers and race markers along it. The steps share one Context with the definition,
 * the curve, the random generator and the layout that collects objects for race code. Most pieces
 * are placed by route distance: the curve gives a sample, and the piece is offset along its right
 * vector. BuildTrack fixes the order; the light and camera step reads results of the tunnel and
 * spawn point steps. Build adds the race objects, and Register postpones the work to a scene
 * factory.
 */
#include "scenes/TrackSceneBuilder.h"


#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "race/TunelSetter.h"
#include "race/TunelTrigger.h"
#include "scenes/MeshBuilder.h"
#include "scenes/TrackCurve.h"
#include "scenes/TrackLayout.h"
#include "scenes/RaceSceneBuilder.h"
#include "scenes/TrackMarker.h"
#include "vehicles/render/PlanarRealtimeReflection.h"

namespace {
constexpr float kSampleSpacing = TrackSceneBuilder::kSampleSpacing;
constexpr float kShoulder = 5.0f;          // drivable ground beside the road, m
// Smaller than kShoulder, so the barrier stands on the shoulder strip. Tree and rock offsets start
// from this value, which keeps them behind the barrier when it changes.
constexpr float kBarrierOffset = 4.5f;     // barrier distance from the road edge, m
constexpr float kWaypointSpacing = 20.0f;  // m
constexpr float kReplaySpacing = 110.0f;   // m
constexpr float kGridGap = 7.0f;           // m between grid rows
constexpr int kGridSlots = 6;

using Surface = TrackDefinition::Surface;

// An unknown name costs a warning and falls back to layer 0, so a missing layer changes collisions
// or culling but doesn't stop the build. Code that must tell a missing layer from Default calls
// NameToLayer itself, as BuildWetPatches does.
int Layer(const char* name) {
    int l = LayerMask::NameToLayer(name);
    if (l < 0) {
        Log::Warning(std::string("track builder: no layer named '") + name + "'; using Default");
        return 0;
    }
    return l;
}

// Mesh colours are stored in the vertices, so most callers pass white here. The mesh must not be
// null, because its name also becomes the material's name.
void Visual(GameObject* go, const MeshPtr& mesh, Color color, std::string_view shader = Shader::Lit) {
    go->AddComponent<MeshFilter>(mesh);
    go->AddComponent<MeshRenderer>(MakeMaterial(shader, color, std::string(mesh->name)));
}

// The pose is set after parenting. Grouping objects keep the default pose, which lets the ribbon
// and tunnel meshes below hold track coordinates directly in their vertices.
GameObject* Child(const std::string& name, Transform* parent, Vector3 pos = {}, Quaternion rot = {}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPositionAndRotation(pos, rot);
    return go;
}

Color RoadColor(Surface s) {
    switch (s) {
        case Surface::Asphalt: return {0.23f, 0.23f, 0.25f};
        case Surface::Gravel: return {0.56f, 0.45f, 0.32f};
        case Surface::Snow: return {0.84f, 0.86f, 0.9f};
    }
    return Color::gray();
}

Color GroundColor(Surface s) {
    switch (s) {
        case Surface::Asphalt: return {0.30f, 0.48f, 0.20f};  // grass
        case Surface::Gravel: return {0.50f, 0.44f, 0.30f};   // dry grass and dust
        case Surface::Snow: return {0.95f, 0.96f, 0.98f};
    }
    return Color::green();
}

// Applies to the road mesh only; ground and barriers pass their own constants to Chunked. Gravel
// gives 0.7 and snow 0.45, against 1.0 on asphalt.
float Friction(Surface s) { return s == Surface::Asphalt ? 1.0f : (s == Surface::Gravel ? 0.7f : 0.45f); }

// Height of the ground below the road's level at a lateral distance from the centre line.
float GroundDrop(float lateral, float halfWidth) {
    // Matching breakpoints: o holds distances from the centre line and h the height at each.
    // BuildGround places its vertex columns at the same four distances, so both have to change
    // together or props and barriers no longer meet the ground mesh.
    const float o[] = {halfWidth, halfWidth + kShoulder, halfWidth + 14, halfWidth + 32};
    const float h[] = {-0.03f, -0.12f, -0.5f, -1.6f};
    // The road surface itself is level, and the drop jumps to -0.03 just past its edge. That small
    // step keeps the ground below the road where they meet.
    if (lateral <= o[0]) return 0.0f;
    // Finds the first breakpoint beyond the distance and interpolates inside that span. With a
    // half width of 5, a lateral of 9.5 lies 0.9 of the way from 5 to 10, giving -0.03 - 0.9 *
    // 0.09 = -0.111.
    for (int i = 1; i < 4; ++i)
        if (lateral <= o[i]) return Math::Lerp(h[i - 1], h[i], (lateral - o[i - 1]) / (o[i] - o[i - 1]));
    // Past the last breakpoint the height stays at -1.6 rather than continuing the slope.
    return h[3];
}

// Shared state of one build. It holds the definition by reference, so the definition must outlive
// the build, and it is filled by position in BuildTrack, so the member order matters there.
struct Context {
    const TrackDefinition& def;
    TrackCurve curve;
    float halfWidth;
    TrackLayout* layout;
    Transform* root;
    // One generator serves all random placement, so the draws form a single sequence started by
    // the track's seed. An added or removed draw shifts everything placed after it.
    std::mt19937 rng;
    TunelSetter* tunnelLights = nullptr;  // darkens the sun inside the tunnels

    // Tunnel ends are fractions of the route while d and margin are metres, hence the scaling by
    // length. On a 1000 m route a tunnel from 0.2 to 0.3 with margin 40 covers 160 to 340. The
    // distance is compared as given, without wrapping.
    bool InTunnel(float d, float margin = 0.0f) const {
        for (const auto& t : def.tunnels)
            if (d >= t.start * curve.length() - margin && d <= t.end * curve.length() + margin) return true;
        return false;
    }
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    // Horizontal distance from p to the nearest centre-line sample.
    float DistanceToRoad(Vector3 p) const {
        // Compares squared distances and takes one root at the end. Height is ignored, and the
        // result is measured to sample points, not to the segments between them, so it can
        // slightly exceed the true distance to the line.
        float best = 1e30f;
        for (const auto& s : curve.samples()) {
            float dx = s.position.x - p.x, dz = s.position.z - p.z;
            best = std::min(best, dx * dx + dz * dz);
        }
        return std::sqrt(best);
    }
    Quaternion Along(const TrackCurve::Sample& s) const { return Quaternion::LookRotation(s.forward, Vector3::up()); }
};

// Long ribbons (road, ground, barriers) are cut into chunks along the route, so rays and
// contacts only meet the few triangles near them and the renderer can cull what is behind.
constexpr size_t kChunkQuads = 16;

// Calls emit with a range of quads [i0, i1) and turns what it adds into one object with a mesh, a
// renderer and a collider. An emitter that shares vertices between quads needs rows i0 to i1
// inclusive, so neighbouring chunks repeat their border row and leave no gap.
template <class Emit>
void Chunked(Context& c, const std::string& name, Transform* parent, int layer, float friction, Emit emit,
             size_t chunkQuads = kChunkQuads) {
    const size_t n = c.curve.samples().size();
    // A circuit has one more quad, joining the last sample to the first. Emitters therefore see a
    // row index equal to n and have to wrap it with a modulo. For 40 samples an open route has 39
    // quads, cut into 0..16, 16..32 and 32..39.
    const size_t quads = c.curve.closed() ? n : n - 1;
    int index = 0;
    for (size_t i0 = 0; i0 < quads; i0 += chunkQuads, ++index) {
        const size_t i1 = std::min(i0 + chunkQuads, quads);
        MeshBuilder mb;
        emit(mb, i0, i1);
        // An emitter may add nothing, as the barriers do inside tunnels. The index still advances,
        // so a chunk's number keeps telling which stretch of the route it covers.
        if (mb.empty()) continue;
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "_%02d", index);
        MeshPtr mesh = mb.Build(c.def.sceneName + "_" + name + suffix);
        GameObject* go = Child(name + suffix, parent);
        go->setLayer(layer);
        Visual(go, mesh, Color::white());
        // Rendering and collision use the same mesh, so what the car touches matches what is
        // drawn.
        go->AddComponent<MeshCollider>(mesh)->setFriction(friction);
    }
}

void BuildRoad(Context& c) {
    const auto& samples = c.curve.samples();
    const bool lines = c.def.surface == Surface::Asphalt;
    const Color road = RoadColor(c.def.surface);
    // Gravel and snow have no painted lines. Giving the edge columns the road's colour keeps the
    // same vertex layout for every surface.
    const Color line = lines ? Color{0.92f, 0.92f, 0.9f} : road;
    const float hw = c.halfWidth;
    // Columns across the road: edge line, road, edge line (duplicated where the colour changes).
    const float offs[] = {-hw, -hw + 0.3f, -hw + 0.3f, hw - 0.3f, hw - 0.3f, hw};
    const Color cols[] = {line, line, road, road, line, line};
    const size_t n = samples.size();
    GameObject* go = Child("Road", c.root);
    go->setLayer(Layer("Road"));
    Chunked(c, "Road", go->transform(), go->layer(), Friction(c.def.surface), [&](MeshBuilder& mb, size_t i0, size_t i1) {
        // The row at i1 is included because it closes the last quad of the chunk.
        for (size_t i = i0; i <= i1; ++i) {
            const auto& s = samples[i % n];
            for (int k = 0; k < 6; ++k)
                mb.Vertex(s.position + s.right * offs[k], cols[k], {offs[k] / c.def.roadWidth, s.distance / c.def.roadWidth});
        }
        for (size_t i = 0; i < i1 - i0; ++i) {
            const uint32_t a = static_cast<uint32_t>(i * 6), b = static_cast<uint32_t>((i + 1) * 6);
            // Only the strips with width are filled. For a 10 m road the columns lie at -5, -4.7,
            // -4.7, 4.7, 4.7 and 5; the pairs 1-2 and 3-4 coincide and exist just to keep the
            // colour edge sharp.
            for (int k : {0, 2, 4}) {
                // Left-to-right strip k..k+1, wound to face up.
                mb.Triangle(a + k, b + k, a + k + 1);
                mb.Triangle(a + k + 1, b + k, b + k + 1);
            }
        }
    });
    c.layout->road = go->transform();
}

// Builds a ribbon on each side of the road that falls away in three slopes, then a flat base below
// the whole track.
void BuildGround(Context& c) {
    const auto& samples = c.curve.samples();
    const float hw = c.halfWidth;
    const float offs[] = {hw, hw + kShoulder, hw + 14, hw + 32};
    const Color ground = GroundColor(c.def.surface);
    const Color shoulder = Color::Lerp(ground, RoadColor(c.def.surface), 0.45f);
    const Color cols[] = {shoulder, shoulder, ground, ground * 0.92f};
    const size_t n = samples.size();
    GameObject* go = Child("Ground", c.root);
    go->setLayer(Layer("Default"));
    Chunked(c, "Ground", go->transform(), go->layer(), 0.8f, [&](MeshBuilder& mb, size_t i0, size_t i1) {
        const uint32_t rows = static_cast<uint32_t>(i1 - i0 + 1);
        for (int side : {-1, 1}) {
            // Both sides go into one mesh. The left side's rows come first, four vertices each, so
            // the right side's vertices start at rows * 4.
            const uint32_t base = side < 0 ? 0 : rows * 4;
            for (size_t i = i0; i <= i1; ++i) {
                const auto& s = samples[i % n];
                // The extra centimetre moves the first column past the road edge in GroundDrop. At
                // exactly the half width it would return 0 and put the ground level with the road
                // instead of 0.03 m below it.
                for (int k = 0; k < 4; ++k)
                    mb.Vertex(s.position + s.right * (offs[k] * side) + Vector3{0, GroundDrop(offs[k] + 0.01f, hw), 0}, cols[k]);
            }
            for (uint32_t i = 0; i + 1 < rows; ++i) {
                const uint32_t a = base + i * 4, b = base + (i + 1) * 4;
                for (uint32_t k = 0; k < 3; ++k) {
                    // Columns run outward from the road, so left to right on one side and right to
                    // left on the other. The left side needs the opposite winding for its faces to
                    // point up as well.
                    if (side > 0) {
                        mb.Triangle(a + k, b + k, a + k + 1);
                        mb.Triangle(a + k + 1, b + k, b + k + 1);
                    } else {
                        mb.Triangle(a + k, a + k + 1, b + k);
                        mb.Triangle(a + k + 1, b + k + 1, b + k);
                    }
                }
            }
        }
    });

    // A wide base under everything, so nothing falls out of the world.
    Vector3 mn = samples.front().position, mx = mn;
    for (const auto& s : samples) {
        mn = Vector3::Min(mn, s.position);
        mx = Vector3::Max(mx, s.position);
    }
    // Extends 400 m beyond the outermost samples in each horizontal direction.
    Vector3 size{mx.x - mn.x + 800, 1, mx.z - mn.z + 800};
    // With a thickness of 1, the top lies 2 m below the lowest centre-line sample. The ribbons
    // drop by at most 1.6 m, so the base stays under them.
    Vector3 centre{(mn.x + mx.x) * 0.5f, mn.y - 2.5f, (mn.z + mx.z) * 0.5f};
    MeshBuilder plane;
    Vector3 h = size * 0.5f;
    plane.Quad(centre + Vector3{-h.x, 0.5f, -h.z}, centre + Vector3{-h.x, 0.5f, h.z}, centre + Vector3{h.x, 0.5f, h.z},
               centre + Vector3{h.x, 0.5f, -h.z}, ground * 0.85f);
    GameObject* base = Child("GroundBase", c.root, centre);
    base->setLayer(Layer("Default"));
    MeshPtr pm = plane.Build(c.def.sceneName + "_GroundBase");
    // The quad was built in track coordinates but its object stands at the centre. Without this
    // shift the offset would count twice; the bounds must be recomputed because the vertices
    // moved. The box collider is centred on the object and needs no such step.
    for (Vector3& v : pm->vertices) v -= centre;
    pm->RecalculateBounds();
    Visual(base, pm, Color::white());
    base->AddComponent<BoxCollider>(size);
}

void BuildBarriers(Context& c) {
    const auto& samples = c.curve.samples();
    const size_t n = samples.size();
    const float off = c.halfWidth + kBarrierOffset;
    // The foot reaches 0.3 m below the ground at the barrier's distance, so no gap shows under the
    // wall. For a half width of 5 it lies at -0.411.
    const float bottom = GroundDrop(off, c.halfWidth) - 0.3f, top = 0.9f;
    GameObject* parent = Child("Barriers", c.root);
    const Color red{0.75f, 0.1f, 0.08f}, white{0.93f, 0.93f, 0.93f};
    for (int side : {-1, 1}) {
        Chunked(c, side < 0 ? "BarrierLeft" : "BarrierRight", parent->transform(), Layer("Offroad"), 0.3f,
                [&](MeshBuilder& mb, size_t i0, size_t i1) {
                    for (size_t i = i0; i < i1; ++i) {
                        const auto& s0 = samples[i];
                        const auto& s1 = samples[(i + 1) % n];
                        // Tunnel walls take over here. Testing both ends with a 3 m margin drops a
                        // segment as soon as either end comes near a tunnel, so barriers don't
                        // reach into it.
                        if (c.InTunnel(s0.distance, 3.0f) || c.InTunnel(s1.distance, 3.0f)) continue;
                        Vector3 p0 = s0.position + s0.right * (off * side), p1 = s1.position + s1.right * (off * side);
                        Vector3 a = p0 + Vector3{0, bottom, 0}, b = p1 + Vector3{0, bottom, 0};
                        Vector3 d = p1 + Vector3{0, top, 0}, e = p0 + Vector3{0, top, 0};
                        // The colour changes every 6 m of route: a segment starting at 7 m gives 1
                        // and is red, one starting at 13 m gives 2 and is white.
                        Color col = (static_cast<int>(s0.distance / 6.0f) % 2) ? red : white;
                        // Both faces, so the wall stops a car from either side.
                        mb.Quad(a, b, d, e, col);
                        mb.Quad(b, a, e, d, col);
                    }
                });
    }
}

void BuildTunnels(Context& c) {
    // Leaves c.tunnelLights null when there are no tunnels, which BuildLightAndCamera checks for.
    if (c.def.tunnels.empty()) return;
    GameObject* parent = Child("Tunnels", c.root);
    // The setter is created before the sun exists; BuildLightAndCamera gives it the light at the
    // end of the build.
    c.tunnelLights = parent->AddComponent<TunelSetter>();
    // Walls stand 1.5 m outside the road edge, closer than the open-air barrier at 4.5 m.
    const float off = c.halfWidth + 1.5f, height = 6.5f;
    const Color wall{0.42f, 0.4f, 0.38f}, roof{0.3f, 0.29f, 0.28f};
    int zoneIndex = 0;
    for (size_t t = 0; t < c.def.tunnels.size(); ++t) {
        const float d0 = c.def.tunnels[t].start * c.curve.length(), d1 = c.def.tunnels[t].end * c.curve.length();
        GameObject* tunnel = Child("Tunnel_" + std::to_string(t), parent->transform());
        c.layout->tunnels.emplace_back(tunnel->transform());
        MeshBuilder walls, top;
        for (float d = d0; d < d1; d += kSampleSpacing) {
            // The last piece is shortened to end exactly at d1, whatever the tunnel's length.
            auto s0 = c.curve.At(d), s1 = c.curve.At(std::min(d + kSampleSpacing, d1));
            Vector3 l0 = s0.position - s0.right * off, l1 = s1.position - s1.right * off;
            Vector3 r0 = s0.position + s0.right * off, r1 = s1.position + s1.right * off;
            // The walls start half a metre below road level, so they cut into the sloping ground
            // instead of hovering over it.
            Vector3 up{0, height, 0}, down{0, -0.5f, 0};
            walls.Quad(l0 + down, l0 + up, l1 + up, l1 + down, wall);  // left wall, facing the road
            walls.Quad(r0 + down, r1 + down, r1 + up, r0 + up, wall);  // right wall
            top.Quad(l0 + up, r0 + up, r1 + up, l1 + up, roof);        // roof, facing down
        }
        GameObject* w = Child("Walls", tunnel->transform());
        w->setLayer(Layer("Offroad"));
        MeshPtr wm = walls.Build(c.def.sceneName + "_TunnelWalls" + std::to_string(t));
        Visual(w, wm, Color::white());
        w->AddComponent<MeshCollider>(wm);
        GameObject* r = Child("Roof", tunnel->transform());
        // The roof is only drawn: it gets no collider and keeps the layer it was created with.
        Visual(r, top.Build(c.def.sceneName + "_TunnelRoof" + std::to_string(t)), Color::white());
        // Light zones along the tunnel: the car is "inside" while it touches any of them.
        const float zoneLen = 20.0f;
        for (float d = d0; d < d1; d += zoneLen) {
            // The centre is held at the tunnel's end if the last zone is short. A 45 m tunnel gets
            // zones centred 10, 30 and 45 m after its start.
            float mid = std::min(d + zoneLen * 0.5f, d1);
            auto s = c.curve.At(mid);
            GameObject* z = Child("TunnelZone_" + std::to_string(zoneIndex), tunnel->transform(),
                                  s.position + Vector3{0, 3, 0}, c.Along(s));
            z->setLayer(Layer("Default"));
            // Two metres longer than the zone spacing, so neighbouring boxes overlap and a car
            // moving from one to the next doesn't leave the tunnel for a moment. The box is
            // centred 3 m up and 6 m high, so its bottom lies at road level.
            z->AddComponent<BoxCollider>(Vector3{off * 2, 6, zoneLen + 2})->setTrigger(true);
            z->AddComponent<TunelTrigger>();
            // The zone number runs on across tunnels and doesn't restart for each one.
            auto* m = z->AddComponent<TrackMarker>(TrackMarker::Kind::TunnelZone, zoneIndex++);
            m->distance = mid;
        }
    }
}

MeshPtr TreeMesh(bool snowy) {
    MeshBuilder mb;
    mb.Cylinder({0, 1.0f, 0}, Vector3::up(), 0.25f, 2.0f, 6, {0.36f, 0.25f, 0.15f});
    Color leaf = snowy ? Color{0.14f, 0.30f, 0.20f} : Color{0.16f, 0.38f, 0.16f};
    mb.Cone({0, 1.6f, 0}, 1.9f, 3.2f, 8, leaf);
    mb.Cone({0, 3.4f, 0}, 1.4f, 2.8f, 8, leaf * 1.1f);
    if (snowy) mb.Cone({0, 5.2f, 0}, 0.7f, 1.2f, 8, {0.95f, 0.96f, 0.98f});
    return mb.Build(snowy ? "SnowPine" : "Pine");
}

// About one unit in size, so the scale BuildProps applies is close to the rock's size in metres.
MeshPtr RockMesh() {
    MeshBuilder mb;
    // A unit block with its top corners pulled in: reads as a boulder at low poly.
    std::array<Vector3, 8> k = {Vector3{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.45f}, {0.45f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f},
                                {-0.32f, 0.5f, -0.25f},        {0.3f, 0.45f, -0.35f},  {0.35f, 0.5f, 0.3f},  {-0.25f, 0.42f, 0.35f}};
    mb.Hexahedron(k, {0.46f, 0.44f, 0.42f});
    return mb.Build("Rock");
}

// A spot beside the road at least `clearance` metres from any part of it; false when none found.
bool PropSpot(Context& c, float minOff, float maxOff, float clearance, Vector3& out, float& yaw) {
    // Retries a limited number of times, so a crowded track yields fewer props rather than an
    // endless loop. out and yaw are written only on success; callers must skip the prop when this
    // returns false.
    for (int attempt = 0; attempt < 12; ++attempt) {
        float d = c.Uniform(0, c.curve.length());
        if (c.InTunnel(d, 40.0f)) continue;
        auto s = c.curve.At(d);
        float off = c.Uniform(minOff, maxOff) * (c.Uniform(0, 1) < 0.5f ? -1.0f : 1.0f);
        Vector3 p = s.position + s.right * off;
        // The offset alone isn't enough: in a tight bend, or where another part of the route
        // passes close by, the spot may lie near other samples. The check therefore runs over the
        // whole route.
        if (c.DistanceToRoad(p) < clearance) continue;
        p.y += GroundDrop(std::fabs(off), c.halfWidth);
        out = p;
        yaw = c.Uniform(0, 360);
        return true;
    }
    return false;
}

// Trees are placed first, then rocks, both drawing from the shared generator, so changing the tree
// count also moves the rocks. Cones use no random numbers and depend only on their count and the
// route.
void BuildProps(Context& c) {
    GameObject* parent = Child("Props", c.root);
    const float hw = c.halfWidth;
    const int plant = Layer("Plant"), offroad = Layer("Offroad");
    MeshPtr tree = TreeMesh(c.def.surface == Surface::Snow), rock = RockMesh(), cone = TrackSceneBuilder::ConeMesh();
    // All props share this material and one mesh per kind; their colours come from the mesh
    // vertices.
    MaterialPtr white = MakeMaterial(Shader::Lit, Color::white(), "Props");
    auto visual = [&](GameObject* go, const MeshPtr& m) {
        go->AddComponent<MeshFilter>(m);
        go->AddComponent<MeshRenderer>(white);
    };
    for (int i = 0; i < c.def.trees; ++i) {
        Vector3 p;
        float yaw;
        // With a half width of 5 this asks for offsets of 13.5 to 35 m and at least 12.5 m of
        // clearance. The largest offset stays within the ground ribbon, which ends 32 m from the
        // road edge. A failed search leaves a gap in the numbering.
        if (!PropSpot(c, hw + kBarrierOffset + 4, hw + 30, hw + kBarrierOffset + 3, p, yaw)) continue;
        GameObject* go = Child("Tree_" + std::to_string(i), parent->transform(), p, Quaternion::Euler(0, yaw, 0));
        float s = c.Uniform(0.8f, 1.3f);
        go->transform()->setLocalScale({s, s, s});
        go->setLayer(plant);
        visual(go, tree);
        // The capsule is 0.35 m in radius, far narrower than the foliage, so a car collides with
        // the trunk and can pass under the branches' outline.
        go->AddComponent<CapsuleCollider>(0.35f, 6.0f, 1, Vector3{0, 3.0f, 0});
    }
    for (int i = 0; i < c.def.rocks; ++i) {
        Vector3 p;
        float yaw;
        if (!PropSpot(c, hw + kBarrierOffset + 2.5f, hw + 28, hw + kBarrierOffset + 2, p, yaw)) continue;
        Vector3 s{c.Uniform(1.2f, 3.5f), c.Uniform(0.8f, 2.2f), c.Uniform(1.2f, 3.5f)};
        // The mesh reaches half its height below its origin but is raised by 0.35 of it, so 0.15
        // of the height is buried. A rock scaled to 2 m has its foot 0.3 m in the ground.
        GameObject* go = Child("Rock_" + std::to_string(i), parent->transform(), p + Vector3{0, s.y * 0.35f, 0},
                               Quaternion::Euler(0, yaw, 0));
        go->transform()->setLocalScale(s);
        go->setLayer(offroad);
        visual(go, rock);
        go->AddComponent<BoxCollider>(Vector3{0.9f, 0.9f, 0.9f});
    }
    // Cones in threes on the inside shoulder, spread along the route.
    for (int i = 0; i < c.def.cones; ++i) {
        int group = i / 3, k = i % 3;
        // Each group starts in the middle of an equal share of the route, with its cones 4 m
        // apart. Seven cones on 900 m make three groups: the first stands at 150, 154 and 158 m,
        // the second starts at 450 m. Groups alternate between left and right.
        float d = (static_cast<float>(group) + 0.5f) * c.curve.length() / std::max(1.0f, std::ceil(c.def.cones / 3.0f)) + k * 4.0f;
        if (c.InTunnel(d, 20.0f)) continue;
        auto s = c.curve.At(d);
        float side = (group % 2) ? 1.0f : -1.0f;
        Vector3 p = s.position + s.right * (side * (hw + 1.5f)) + Vector3{0, GroundDrop(hw + 1.5f, hw), 0};
        TrackSceneBuilder::MakeCone(Child("Cone_" + std::to_string(i), parent->transform(), p, c.Along(s)), cone, white);
    }
}

void BuildRoute(Context& c) {
    GameObject* route = Child("Route", c.root);
    route->setTag("WaypointCircuit");
    c.layout->route = route->transform();
    const int waypointLayer = Layer("Waypoint");
    const float len = c.curve.length();
    // Rounding picks the count whose spacing is closest to the target, and the minimum of 2 keeps
    // the open-route division below from dividing by zero.
    int count = std::max(2, static_cast<int>(std::round(len / kWaypointSpacing)));
    // A circuit leaves out a waypoint at its full length, since that would repeat the first one.
    // An open route has one at both ends: 50 waypoints on 1000 m are 20 m apart on a circuit and
    // about 20.4 m on an open route.
    const float step = c.curve.closed() ? len / count : len / (count - 1);
    for (int i = 0; i < count; ++i) {
        // The clamp stops float rounding from carrying the last waypoint past the end of the
        // route.
        auto s = c.curve.At(std::min(step * static_cast<float>(i), len));
        char name[32];
        std::snprintf(name, sizeof name, "Waypoint_%03d", i);
        GameObject* wp = Child(name, route->transform(), s.position, c.Along(s));
        wp->setLayer(waypointLayer);
        c.layout->waypoints.emplace_back(wp->transform());
    }
}

// Route distance of the start line: the finish line of a circuit, near the start of a route.
float StartDistance(const Context& c) { return c.curve.closed() ? 0.0f : 12.0f; }

void BuildSpawnpoints(Context& c) {
    GameObject* parent = Child("Spawnpoints", c.root);
    c.layout->spawnpointsParent = parent->transform();
    // The grid lies past the start line, so the finish of a circuit comes after a full lap.
    const float front = StartDistance(c) + 12.0f + kGridGap * (kGridSlots - 1);
    for (int i = 0; i < kGridSlots; ++i) {
        auto s = c.curve.At(front - kGridGap * static_cast<float>(i));
        // Even slots stand left and odd ones right, at 0.4 of the half width, for a staggered
        // grid.
        float side = (i % 2 == 0) ? -1.0f : 1.0f;
        Vector3 p = s.position + s.right * (side * c.halfWidth * 0.4f) + Vector3{0, 0.3f, 0};
        GameObject* sp = Child("Spawnpoint_" + std::to_string(i), parent->transform(), p, c.Along(s));
        if (i == 0) sp->setTag("Respawn");
        c.layout->spawnpoints.emplace_back(sp->transform());
    }
}

void BuildFinish(Context& c) {
    // On an open route the finish lies 20 m before the end, which leaves road beyond the trigger.
    const float d = c.curve.closed() ? 0.0f : c.curve.length() - 20.0f;
    auto s = c.curve.At(d);
    GameObject* go = Child("FinishTrigger", c.root, s.position + Vector3{0, 2.5f, 0}, c.Along(s));
    go->setLayer(Layer("LapTrigger"));
    // Spans the road from barrier to barrier, so a car passing on the shoulder still crosses it.
    go->AddComponent<BoxCollider>(Vector3{c.def.roadWidth + 2 * kBarrierOffset, 5, 2})->setTrigger(true);
    go->AddComponent<TrackMarker>(TrackMarker::Kind::Finish, 0)->distance = d;
    c.layout->finish = go->transform();
    // The chequered band on the road.
    MeshBuilder mb;
    const float hw = c.halfWidth;
    const int squares = 10;
    // Squares are laid out in the object's own space, across x and along z, and the object's pose
    // puts them on the road. A 10 m road gets ten 1 m squares in each of two rows. The band is
    // raised 2 cm so it doesn't flicker against the road surface.
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < squares; ++k) {
            float x0 = -hw + 2 * hw * k / squares, x1 = -hw + 2 * hw * (k + 1) / squares;
            float z0 = -0.6f + row * 0.6f, z1 = z0 + 0.6f;
            Color col = ((k + row) % 2) ? Color{0.1f, 0.1f, 0.1f} : Color{0.95f, 0.95f, 0.95f};
            mb.Quad({x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, col);
        }
    GameObject* band = Child("StartLine", c.root, s.position + Vector3{0, 0.02f, 0}, c.Along(s));
    Visual(band, mb.Build("StartLine"), Color::white());
}

void BuildArenaCheckpoints(Context& c) {
    GameObject* parent = Child("ArenaCheckSpawnpoints", c.root);
    parent->setTag("ArenaCheckSpawnpointsParent");
    c.layout->arenaSpawnpointsParent = parent->transform();
    // The positions the arena checkpoint moves between, from the track file (in its order).
    int index = 0;
    for (float d : c.def.arenaCheckpoints) {
        auto s = c.curve.At(d);
        Child("CheckSpawn_" + std::to_string(index++), parent->transform(), s.position + Vector3{0, 1, 0}, c.Along(s));
    }
    // The first checkpoint is not taken from the list: it lies 110 m past the start line. The
    // marker object and the checkpoint itself begin at the same pose.
    auto first = c.curve.At(StartDistance(c) + 110.0f);
    GameObject* fp = Child("CheckpointFirstPos", c.root, first.position + Vector3{0, 1, 0}, c.Along(first));
    c.layout->checkpointFirstPos = fp->transform();
    GameObject* cp = Child("Checkpoint", c.root, first.position + Vector3{0, 1, 0}, c.Along(first));
    cp->setLayer(Layer("LapTrigger"));
    // The object stands 1 m above the road and the box centre 2 m above that, so the 6 m high
    // trigger begins at road level.
    cp->AddComponent<BoxCollider>(Vector3{c.def.roadWidth + 6, 6, 4}, Vector3{0, 2, 0})->setTrigger(true);
    cp->AddComponent<TrackMarker>(TrackMarker::Kind::Checkpoint, 0);
    MeshBuilder arch;
    const float hw = c.halfWidth + 2;
    arch.Box({-hw, 2.5f, 0}, {0.4f, 5, 0.4f}, {1.0f, 0.8f, 0.1f});
    arch.Box({hw, 2.5f, 0}, {0.4f, 5, 0.4f}, {1.0f, 0.8f, 0.1f});
    arch.Box({0, 5.0f, 0}, {2 * hw + 0.4f, 0.6f, 0.4f}, {1.0f, 0.8f, 0.1f});
    Visual(cp, arch.Build("CheckpointArch"), Color::white());
    cp->SetActive(false);  // the level manager places and shows it
    c.layout->checkpoint = cp->transform();
}

// Scans the route for bends by comparing headings, merges neighbouring steps of the same direction
// into one bend, then puts a sign trigger 60 m before each. It yields corner signs only.
void BuildSigns(Context& c) {
    GameObject* parent = Child("Signs", c.root);
    parent->setTag("Signs");
    c.layout->signs = parent->transform();
    const float len = c.curve.length();
    const float step = 5.0f, window = 25.0f, threshold = 16.0f;
    // Heading change over the 50 m centred on d, wrapped to -180..180. Going from 350 to 10
    // degrees gives -340, which becomes 20.
    auto turn = [&](float d) {
        float t = c.curve.HeadingAt(d + window) - c.curve.HeadingAt(d - window);
        while (t > 180) t -= 360;
        while (t < -180) t += 360;
        return t;
    };
    // On an open route the scan stays 25 m away from both ends, so both heading lookups fall on
    // the route.
    const float lo = c.curve.closed() ? 0.0f : window, hi = c.curve.closed() ? len : len - window;
    // Start scanning on a straight so a bend is never split at the seam of a circuit.
    float start = lo;
    if (c.curve.closed())
        for (float d = 0; d < len; d += step)
            if (std::fabs(turn(d)) < threshold * 0.5f) {
                start = d;
                break;
            }
    struct Bend {
        float begin, end, total;
    };
    std::vector<Bend> bends;
    bool in = false;
    Bend cur{};
    // On a circuit this covers one full lap from the chosen start, so d can run past the length
    // and the curve lookups have to accept that.
    for (float d = start; d < start + (hi - lo); d += step) {
        float t = turn(d);
        bool bending = std::fabs(t) > threshold;
        if (bending && !in) {
            in = true;
            cur = {d, d, 0};
        }
        if (in) {
            // The zero test lets the step that opened the bend set its direction. A change of
            // direction closes the bend even if the road is still turning: with -20 at 100 m and
            // 20 at 105 and 110 m, the left bend ends at 100 and the right one begins at 110.
            if (bending && (cur.total == 0 || (t > 0) == (cur.total > 0))) {
                cur.end = d;
                cur.total = std::fabs(t) > std::fabs(cur.total) ? t : cur.total;
            } else {
                in = false;
                bends.push_back(cur);
            }
        }
    }
    // The scan can end inside a bend, which would otherwise be lost.
    if (in) bends.push_back(cur);
    int index = 0;
    for (const Bend& b : bends) {
        // The whole turn of the bend, measured across it.
        float total = c.curve.HeadingAt(b.end + window) - c.curve.HeadingAt(b.begin - window);
        while (total > 180) total -= 360;
        while (total < -180) total += 360;
        float a = std::fabs(total);
        int grade = a < 45 ? 0 : (a < 90 ? 1 : 2);
        // Relies on SignType numbering the three left grades from 0 and the three right grades
        // from 3. A total of -60 gives grade 1 and MediumLeft; 120 gives 2 + 3 and HardRight.
        auto type = static_cast<TrackMarker::SignType>(grade + (total > 0 ? 3 : 0));
        float at = b.begin - 60.0f;
        // Drops signs that would fall before or close to the start of an open route. The index
        // isn't used up, so sign numbers stay consecutive.
        if (!c.curve.closed() && at < 30.0f) continue;
        auto s = c.curve.At(at);
        char name[48];
        std::snprintf(name, sizeof name, "Sign_%02d_%s", index, TrackMarker::SignName(type));
        GameObject* go = Child(name, parent->transform(), s.position + Vector3{0, 2.5f, 0}, c.Along(s));
        go->setLayer(Layer("LapTrigger"));
        go->AddComponent<BoxCollider>(Vector3{c.def.roadWidth + 4, 5, 3})->setTrigger(true);
        auto* m = go->AddComponent<TrackMarker>(TrackMarker::Kind::Sign, index++, type);
        // Takes the sample's own distance because at can be negative on a circuit when a bend
        // begins within 60 m of the seam.
        m->distance = s.distance;
    }
}

void BuildReplayPoints(Context& c) {
    GameObject* parent = Child("ReplayPositions", c.root);
    parent->setTag("ReplayPositionsParent");
    c.layout->replayPositions = parent->transform();
    const int layer = Layer("ReplayCameraTrigger");
    // Stopping short of the end leaves room for the trigger 12 m further on. A 1000 m circuit gets
    // nine cameras, from 60 to 940 m.
    const float end = c.curve.closed() ? c.curve.length() - 40.0f : c.curve.length() - 60.0f;
    int index = 0;
    for (float d = StartDistance(c) + 60.0f; d < end; d += kReplaySpacing, ++index) {
        // The camera stands at the road's edge, inside the barrier, and watches the car come
        // towards it; its trigger lies just past it, so the replay moves on to the next camera
        // once the car has gone by.
        auto cam = c.curve.At(d);
        auto trig = c.curve.At(d + 12.0f);
        auto back = c.curve.At(std::max(0.0f, d - 40.0f));
        float side = (index % 2) ? 1.0f : -1.0f;
        Vector3 p = cam.position + cam.right * (side * (c.halfWidth + 2.5f)) + Vector3{0, 3.5f, 0};
        Quaternion look = Quaternion::LookRotation(back.position - p, Vector3::up());
        GameObject* go = Child("ReplayPoint_" + std::to_string(index), parent->transform(), p, look);
        go->setLayer(layer);
        // The collider belongs to the camera object, which is turned to look back, so the
        // trigger's track position must be converted to that object's space. The box's sides
        // follow the camera's direction, not the road's.
        Vector3 local = go->transform()->InverseTransformPoint(trig.position + Vector3{0, 2.0f, 0});
        go->AddComponent<BoxCollider>(Vector3{c.def.roadWidth + 6, 5, 6}, local)->setTrigger(true);
        auto* m = go->AddComponent<TrackMarker>(TrackMarker::Kind::ReplayPoint, index);
        m->distance = d;
    }
}

void BuildLightAndCamera(Context& c) {
    GameObject* sun = Child("Directional Light", c.root, {0, 100, 0}, Quaternion::Euler(c.def.lightPitch, c.def.lightYaw, 0));
    Light* light = sun->AddComponent<Light>();
    // The earliest point at which the setter can receive its light; it is null on a track without
    // tunnels.
    if (c.tunnelLights) c.tunnelLights->sceneLight = light;
    light->color = c.def.lightColor;
    light->intensity = c.def.lightIntensity;
    light->shadows = LightShadows::Soft;
    light->shadowStrength = 0.8f;
    c.layout->mainLight = sun->transform();

    // Needs BuildSpawnpoints to have run, since front() on an empty list is undefined. The camera
    // starts 7 m behind the first grid slot and looks slightly above it.
    auto grid = c.layout->spawnpoints.front().get();
    Vector3 at = grid->position();
    Vector3 p = at - grid->forward() * 7.0f + Vector3{0, 2.5f, 0};
    GameObject* cam = Child("Main Camera", c.root, p, Quaternion::LookRotation(at + Vector3{0, 0.8f, 0} - p));
    cam->setTag("MainCamera");
    Camera* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 60;
    camera->nearClipPlane = 0.3f;
    // Linear fog is complete at its end distance, so drawing much further is wasted. A fog end of
    // 600 gives a far plane of 700.
    camera->farClipPlane = c.def.fog ? c.def.fogEnd + 100.0f : 1500.0f;
    camera->clearFlags = CameraClearFlags::Skybox;
    camera->backgroundColor = c.def.skyHorizon;
    c.layout->mainCamera = cam->transform();
}

// Wet stretches of road: a flat patch a little above the road (on the "Water" layer, which the
// mirror leaves out), mirroring the layers its definition names.
void BuildWetPatches(Context& c) {
    for (size_t i = 0; i < c.def.wetPatches.size(); ++i) {
        const TrackDefinition::WetPatch& w = c.def.wetPatches[i];
        const TrackCurve::Sample s = c.curve.At(w.at * c.curve.length());
        // Drops the slope from the direction so the patch lies level. It is a single flat quad,
        // since a planar reflection needs one mirror plane; it doesn't follow bends or hills.
        const Vector3 fwd = Vector3(s.forward.x, 0, s.forward.z).normalized();
        GameObject* go = Child("WetAsphalt" + std::to_string(i), c.root, s.position + Vector3{0, 0.025f, 0},
                              Quaternion::LookRotation(fwd, Vector3::up()));
        go->setLayer(Layer("Water"));
        // Slightly narrower than the road between its 0.3 m edge lines, so the lines stay
        // uncovered.
        const float hw = c.halfWidth - 0.35f, hl = w.length * 0.5f;
        MeshBuilder mb;
        mb.Quad({-hw, 0, -hl}, {-hw, 0, hl}, {hw, 0, hl}, {hw, 0, -hl}, Color::white());
        go->AddComponent<MeshFilter>(mb.Build(c.def.sceneName + "_WetAsphalt" + std::to_string(i)));
        MaterialPtr m = MakeMaterial(Shader::Reflective, RoadColor(c.def.surface) * 0.8f, "WetAsphalt");
        m->SetFloat("_Reflection", w.strength);
        auto* r = go->AddComponent<MeshRenderer>(m);
        r->shadowCastingMode = ShadowCastingMode::Off;
        auto* mirror = go->AddComponent<PlanarRealtimeReflection>();
        mirror->m_TextureResolution = w.resolution;
        uint32_t mask = 0;
        // Unknown names are skipped here without the Layer helper, whose fallback to 0 would add
        // Default to the mirror image. Layer 4, for example, sets bit 16.
        for (const std::string& name : w.reflectLayers)
            if (int l = LayerMask::NameToLayer(name); l >= 0) mask |= 1u << l;
        mirror->m_ReflectLayers = mask;
    }
}

// These settings are static, so they replace the values of any track built before.
void ApplyRenderSettings(const TrackDefinition& def) {
    RenderSettings::skyTopColor = def.skyTop;
    RenderSettings::skyHorizonColor = def.skyHorizon;
    RenderSettings::skyGroundColor = def.skyGround;
    RenderSettings::ambientLight = def.ambient;
    RenderSettings::fog = def.fog;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = def.fogColor;
    RenderSettings::fogStartDistance = def.fogStart;
    RenderSettings::fogEndDistance = def.fogEnd;
}
}  // namespace

MeshPtr TrackSceneBuilder::ConeMesh() {
    MeshBuilder mb;
    mb.Box({0, 0.03f, 0}, {0.4f, 0.06f, 0.4f}, {0.1f, 0.1f, 0.1f});
    // The tip reaches 0.7 m, the height of the box collider in MakeCone. The origin is at the
    // foot, so a cone is placed by its ground point.
    mb.Cone({0, 0.06f, 0}, 0.16f, 0.64f, 10, {1.0f, 0.45f, 0.05f});
    return mb.Build("TrafficCone");
}

// Expects an object already placed on the ground. Mesh and material come from the caller, so many
// cones can share them.
void TrackSceneBuilder::MakeCone(GameObject* go, const MeshPtr& mesh, const MaterialPtr& material) {
    go->setLayer(Layer("Duba"));
    go->AddComponent<MeshFilter>(mesh);
    go->AddComponent<MeshRenderer>(material);
    go->AddComponent<BoxCollider>(Vector3{0.4f, 0.7f, 0.4f}, Vector3{0, 0.35f, 0});
    // Loose, light bodies: a car knocks a cone away instead of stopping dead against it.
    // A cone at rest sleeps, so standing cones cost no contact work; a car wakes it.
    auto* rb = go->AddComponent<Rigidbody>();
    rb->setMass(4.0f);
    rb->setSleepThreshold(0.15f);
}

GameObject* TrackSceneBuilder::Build(const TrackDefinition& def) {
    GameObject* root = BuildTrack(def, true);
    // Needs the finished layout, which BuildTrack puts on the root it returns.
    RaceSceneBuilder::Build(def, *root->GetComponent<TrackLayout>(), root);
    return root;
}

// Without the finish, layout->finish stays unset and the chequered band is missing too, so users
// of such a track must not rely on it.
GameObject* TrackSceneBuilder::BuildTrack(const TrackDefinition& def, bool withFinish) {
    GameObject* root = GameObject::Create("Track");
    auto* layout = root->AddComponent<TrackLayout>();
    Context c{def, TrackCurve(def.centerLine, def.closed, kSampleSpacing), def.roadWidth * 0.5f, layout,
              root->transform(), std::mt19937(static_cast<uint32_t>(def.seed))};
    layout->sceneName = def.sceneName;
    layout->closed = def.closed;
    layout->roadWidth = def.roadWidth;
    layout->length = c.curve.length();
    ApplyRenderSettings(def);
    BuildRoad(c);
    BuildWetPatches(c);
    BuildGround(c);
    BuildBarriers(c);
    BuildTunnels(c);
    BuildProps(c);
    BuildRoute(c);
    BuildSpawnpoints(c);
    if (withFinish) BuildFinish(c);
    BuildArenaCheckpoints(c);
    BuildSigns(c);
    BuildReplayPoints(c);
    // Must follow BuildTunnels and BuildSpawnpoints, whose results it reads.
    BuildLightAndCamera(c);
    return root;
}

std::vector<std::string> TrackSceneBuilder::Register(const std::vector<std::shared_ptr<const TrackDefinition>>& defs) {
    std::vector<std::string> names;
    for (const auto& def : defs) {
        // The factory runs after this function has returned, so it captures the shared pointer by
        // value to keep the definition alive. Entries must not be null, as they are dereferenced
        // here.
        SceneManager::Register(def->sceneName, -1, [def](Scene&) { Build(*def); });
        names.push_back(def->sceneName);
    }
    return names;
}
