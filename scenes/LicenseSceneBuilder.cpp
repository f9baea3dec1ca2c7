/*
 * Turns a licence definition into a scene: first the road, then one hidden object per course, then
 * the race content. Things on a course are placed by route distance: a helper samples the curve
 * there and sets a child at that point, turned along the road, so shapes are written with x across
 * and z along the route. One context per build carries the curve, layout, meshes and materials to
 * these helpers. The road must come first because courses search its waypoints, and the race
 * content last because it needs the finished licence manager.
 */
#include "scenes/LicenseSceneBuilder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/LicenseCourseObj.h"
#include "foundation/LicenseDB.h"
#include "race/BrakeTrigger.h"
#include "race/CourseCones.h"
#include "race/FinishTrigger.h"
#include "race/GameManager.h"
#include "race/LicenseManager.h"
#include "scenes/GameContent.h"
#include "scenes/MeshBuilder.h"
#include "scenes/RaceSceneBuilder.h"
#include "scenes/TrackLayout.h"
#include "scenes/TrackMarker.h"
#include "scenes/TrackSceneBuilder.h"

namespace {
using Course = LicenseSceneDefinition::Course;

constexpr float kFinishWidthMargin = 9;  // the finish line spans the road and its shoulders, m
constexpr float kGateHalfWidth = 0.6f;   // gate cones stand at this share of the half road width
constexpr float kSlalomOffset = 1.5f;    // m from the centre line, alternately left and right
constexpr float kBoxHeight = 3;          // the stop box reaches above the wheels, m

// A negative result of the lookup becomes layer 0, so setLayer is not handed one.
int Layer(const char* name) { return std::max(0, LayerMask::NameToLayer(name)); }

// What the helpers share during one build. It refers to the definition and the layout without
// owning them, so it must not outlive either. Build fills the first four fields by position, so
// their order matters; the cone mesh and both materials are made once and shared by the cones and
// painted shapes.
struct Context {
    const LicenseSceneDefinition& def;
    TrackCurve curve;
    float halfWidth;
    TrackLayout* layout;
    MeshPtr coneMesh = TrackSceneBuilder::ConeMesh();
    MaterialPtr coneMaterial = MakeMaterial(Shader::Lit, Color::white(), "LicenseCones");
    MaterialPtr paint = MakeMaterial(Shader::Lit, Color::white(), "LicensePaint");

    Quaternion Along(const TrackCurve::Sample& s) const { return Quaternion::LookRotation(s.forward, Vector3::up()); }
};

GameObject* Child(const std::string& name, Transform* parent, Vector3 pos = {}, Quaternion rot = {}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPositionAndRotation(pos, rot);
    return go;
}

// A cone beside or on the road, `lateral` metres to the right of the centre line.
void Cone(Context& c, Transform* parent, const std::string& name, float d, float lateral) {
    auto s = c.curve.At(d);
    TrackSceneBuilder::MakeCone(Child(name, parent, s.position + s.right * lateral, c.Along(s)), c.coneMesh, c.coneMaterial);
}

// A painted band across the road at a distance (start and finish lines, box edges).
void Band(Context& c, Transform* parent, const std::string& name, float d, float depth, Color col) {
    auto s = c.curve.At(d);
    MeshBuilder mb;
    const float hw = c.halfWidth;
    // One flat quad around the sample: on a 10 m road with a depth of 0.4, its corners lie at x -5
    // and 5, z -0.2 and 0.2. It does not bend with the road, so it suits short depths.
    mb.Quad({-hw, 0, -depth / 2}, {-hw, 0, depth / 2}, {hw, 0, depth / 2}, {hw, 0, -depth / 2}, col);
    // Lifted 2 cm so that the paint does not flicker against the road surface.
    GameObject* go = Child(name, parent, s.position + Vector3{0, 0.02f, 0}, c.Along(s));
    go->AddComponent<MeshFilter>(mb.Build(c.def.road.sceneName + "_" + name));
    go->AddComponent<MeshRenderer>(c.paint);
}

// A trigger box across the road, centred at route distance d and `length` long.
GameObject* TriggerBox(Context& c, Transform* parent, const std::string& name, float d, Vector3 size) {
    auto s = c.curve.At(d);
    // Raised by half the height, so the box stands on the road: one 3 m high is centred 1.5 m up.
    GameObject* go = Child(name, parent, s.position + Vector3{0, size.y / 2, 0}, c.Along(s));
    go->setLayer(Layer("LapTrigger"));
    go->AddComponent<BoxCollider>(size)->setTrigger(true);
    return go;
}

// The marker records the distance of the trigger's centre. For a stop box that is the middle of
// the box, not the course's end.
GameObject* Finish(Context& c, Transform* parent, float d, Vector3 size, const char* name) {
    GameObject* go = TriggerBox(c, parent, name, d, size);
    go->AddComponent<FinishTrigger>();
    go->AddComponent<TrackMarker>(TrackMarker::Kind::Finish, 0)->distance = d;
    return go;
}

void Gates(Context& c, Transform* parent, const Course& k) {
    for (int g = 1; g <= k.gates; ++g) {
        // Dividing by gates + 1 keeps the gates off both ends: a course from 100 to 400 with 2
        // gates has them at 200 and 300. With a half road width of 5 m the cones stand 3 m either
        // side of the centre.
        const float d = k.start + (k.end - k.start) * static_cast<float>(g) / static_cast<float>(k.gates + 1);
        for (float side : {-1.0f, 1.0f})
            Cone(c, parent, "Gate_" + std::to_string(g) + (side < 0 ? "L" : "R"), d, side * c.halfWidth * kGateHalfWidth);
    }
}

// Over the middle of the course, so the car is up to speed before the first cone.
void Slalom(Context& c, Transform* parent, const Course& k) {
    // A course from 100 to 400 has its slalom from 160 to 340; four cones then stand at 160, 220,
    // 280 and 340, the first on the left.
    const float a = k.start + (k.end - k.start) * 0.2f, b = k.start + (k.end - k.start) * 0.8f;
    for (int i = 0; i < k.slalom; ++i) {
        // A single cone goes in the middle, since the spacing formula would divide by zero.
        const float d = k.slalom == 1 ? (a + b) / 2 : a + (b - a) * static_cast<float>(i) / static_cast<float>(k.slalom - 1);
        Cone(c, parent, "Slalom_" + std::to_string(i), d, (i % 2 ? 1.0f : -1.0f) * kSlalomOffset);
    }
}

void Apexes(Context& c, Transform* parent, const Course& k) {
    // Three cones mark each apex, 5 m before it, at it and 5 m after it, 0.4 m inside the road's
    // edge. The apex and side lists are read by the same index, so they must stay equally long.
    for (size_t i = 0; i < k.apexes.size(); ++i)
        for (int j = -1; j <= 1; ++j)
            Cone(c, parent, "Apex_" + std::to_string(i) + "_" + std::to_string(j + 1), k.apexes[i] + 5.0f * j,
                 k.apexSides[i] * (c.halfWidth - 0.4f));
}

// The stop box is the course's finish: the car must come to rest with its four wheels in it.
// The brake zone before it starts the brake hint.
GameObject* StopBox(Context& c, Transform* parent, const Course& k) {
    // With an end at 300, a 10 m box and a 30 m brake zone, the box covers 290 to 300 (centre 295)
    // and the zone 260 to 290 (centre 275), so the two meet at the near line.
    const float near = k.end - k.boxLength;
    GameObject* box = Finish(c, parent, k.end - k.boxLength / 2, {c.def.road.roadWidth, kBoxHeight, k.boxLength}, "StopBox");
    GameObject* zone = TriggerBox(c, parent, "BrakeZone", near - k.brakeZone / 2, {c.def.road.roadWidth + 4, 4, k.brakeZone});
    zone->AddComponent<BrakeTrigger>();
    const Color white{0.95f, 0.95f, 0.95f};
    Band(c, parent, "BoxNearLine", near, 0.4f, white);
    Band(c, parent, "BoxFarLine", k.end, 0.4f, white);
    // Its sides: strips along the road's edges over the box's length.
    MeshBuilder sides;
    auto mid = c.curve.At(k.end - k.boxLength / 2);
    for (float side : {-1.0f, 1.0f}) {
        const float x0 = side * (c.halfWidth - 0.6f), x1 = side * (c.halfWidth - 0.2f);
        // On the left side x0 is the larger, so the pair is sorted to give both strips the same
        // corner order and make them face the same way. The strips are straight, which fits
        // because parsing limits the road's turn across the box to 5 degrees.
        const float a = std::min(x0, x1), b = std::max(x0, x1), z = k.boxLength / 2;
        sides.Quad({a, 0, -z}, {a, 0, z}, {b, 0, z}, {b, 0, -z}, white);
    }
    GameObject* outline = Child("BoxSides", parent, mid.position + Vector3{0, 0.02f, 0}, c.Along(mid));
    outline->AddComponent<MeshFilter>(sides.Build(c.def.road.sceneName + "_BoxSides"));
    outline->AddComponent<MeshRenderer>(c.paint);
    Band(c, parent, "BrakeZoneLine", near - k.brakeZone, 0.3f, {0.95f, 0.75f, 0.1f});
    // The loop copies these two values unchanged, so the exact comparison that picks the name is
    // reliable. The cones stand 0.8 m outside the road's edges.
    for (float d : {near, k.end})
        for (float side : {-1.0f, 1.0f})
            Cone(c, parent, std::string("BoxCorner_") + (d == near ? "Near" : "Far") + (side < 0 ? "L" : "R"), d,
                 side * (c.halfWidth + 0.8f));
    return box;
}

// Where a course's progress along the route starts: the last waypoint not ahead of its start.
int StartWaypoint(const TrackLayout& layout, Vector3 start) {
    // Takes the nearest waypoint, then steps back one if that lies ahead of the start. With
    // waypoints at 90 and 108 on a straight and a start at 100, the nearest is 108, so the one at
    // 90 is returned. The layout needs at least one waypoint; the first is kept even when it is
    // ahead.
    int best = 0;
    float bestDistance = 1e30f;
    for (size_t i = 0; i < layout.waypoints.size(); ++i) {
        const float dist = Vector3::Distance(layout.waypoints[i]->position(), start);
        if (dist < bestDistance) {
            bestDistance = dist;
            best = static_cast<int>(i);
        }
    }
    const Transform* wp = layout.waypoints[static_cast<size_t>(best)].get();
    if (best > 0 && Vector3::Dot(wp->forward(), wp->position() - start) > 0.1f) --best;
    return best;
}

// Builds one course complete, then hides it. Gates and slalom cones are independent of the mission
// type and appear wherever their counts are above zero; the type decides the apex cones and the
// kind of finish.
LicenseCourseObj* BuildCourse(Context& c, Transform* parent, size_t i) {
    const Course& k = c.def.courses[i];
    GameObject* go = Child("Course_" + std::to_string(i + 1), parent);
    auto* obj = go->AddComponent<LicenseCourseObj>();
    Transform* t = go->transform();

    auto start = c.curve.At(k.start);
    GameObject* spawn = Child("Spawnpoint", t, start.position + Vector3{0, 0.3f, 0}, c.Along(start));
    obj->playerSpawnpoint = spawn->transform();
    obj->startWaypointIndex = StartWaypoint(*c.layout, start.position);
    // Painted 3 m ahead of the spawn point, so the car starts behind the line.
    Band(c, t, "StartLine", k.start + 3.0f, 0.5f, {0.95f, 0.95f, 0.95f});

    Gates(c, t, k);
    Slalom(c, t, k);
    if (k.missionType == LicenseMissionType::Apex) Apexes(c, t, k);
    if (k.missionType == LicenseMissionType::Brake) {
        obj->finishTrigger = StopBox(c, t, k);
    } else {
        // Wider than the road by the margin, so a car crossing on the shoulder still meets the
        // trigger.
        obj->finishTrigger = Finish(c, t, k.end, {c.def.road.roadWidth + kFinishWidthMargin, 5, 2}, "Finish");
        Band(c, t, "FinishLine", k.end, 1.2f, {0.1f, 0.1f, 0.1f});
    }
    go->AddComponent<CourseCones>();
    go->SetActive(false);  // the licence manager shows the current course
    return obj;
}
}  // namespace

GameObject* LicenseSceneBuilder::Build(const LicenseSceneDefinition& def, LicenseObj* licence) {
    GameObject* root = TrackSceneBuilder::BuildTrack(def.road, false);
    auto* layout = root->GetComponent<TrackLayout>();
    Context c{def, def.Curve(), def.road.roadWidth * 0.5f, layout};

    GameObject* managerGo = Child("LicenseManager", root->transform());
    managerGo->setTag("LicenseManager");
    auto* manager = managerGo->AddComponent<LicenseManager>();
    manager->licenseObj = licence;
    for (size_t i = 0; i < def.courses.size(); ++i) {
        LicenseCourseObj* obj = BuildCourse(c, managerGo->transform(), i);
        // Points into the licence's own course list, so that list must not be resized while the
        // scene lives. Without a licence, or past the end of its list, the course object is still
        // built and added but gets no course here.
        if (licence && i < licence->license.courses.size()) obj->course = &licence->license.courses[i];
        manager->courseObjs.emplace_back(obj);
    }
    // Last: the level manager wakes here and finds the licence manager by its tag.
    RaceSceneBuilder::Build(def.road, *layout, root);
    return root;
}

LicenseObj* LicenseSceneBuilder::FindLicence(const std::string& sceneName) {
    LicenseDB* db = nullptr;
    // A running game manager decides alone: if it has no catalogue the result is null, without
    // falling back to the installed content.
    if (GameManager::Instance) db = GameManager::Instance->licenseDB();
    else if (GameContent* content = GameContent::Current()) db = content->settings.assets.licenseDB.get();
    if (!db) return nullptr;
    for (const auto& obj : db->licenseObjs)
        if (obj->license.sceneName == sceneName) return obj.get();
    return nullptr;
}

std::vector<std::string> LicenseSceneBuilder::Register(const std::vector<std::shared_ptr<const LicenseSceneDefinition>>& defs) {
    std::vector<std::string> names;
    for (const auto& def : defs) {
        // The captured shared pointer keeps the definition alive for later loads. The licence is
        // looked up inside the callback, at each build, so registering needs no catalogue yet.
        SceneManager::Register(def->road.sceneName, -1, [def](Scene&) { Build(*def, FindLicence(def->road.sceneName)); });
        names.push_back(def->road.sceneName);
    }
    return names;
}
