#include "scenes/CarTemplateBuilder.h"

#include <map>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/MeshLibrary.h"
#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/CarSoundBuilder.h"
#include "scenes/GameContent.h"
#include "scenes/MeshBuilder.h"
#include "scenes/PaintMaterials.h"
#include "vehicles/ai/Ghost.h"
#include "vehicles/replay/ObjectRecorder.h"
#include "vehicles/replay/ObjectReplayer.h"
#include "vehicles/car/CarParts.h"
#include "vehicles/car/CarTemplateTuning.h"

namespace {
int Layer(const char* name) {
    int l = LayerMask::NameToLayer(name);
    if (l < 0) {
        Log::Warning(std::string("car builder: no layer named '") + name + "'; using Default");
        return 0;
    }
    return l;
}

// Height of the opponent's ray points over its origin, m.
constexpr float kRayPointHeight = 0.09f;

GameObject* Child(const std::string& name, Transform* parent, Vector3 local = {}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->setLocalPosition(local);
    return go;
}

void Visual(GameObject* go, const MeshPtr& mesh, std::string_view shader, Color color) {
    go->AddComponent<MeshFilter>(mesh);
    go->AddComponent<MeshRenderer>(MakeMaterial(shader, color, mesh->name));
}

// The body's proportions, derived once from the definition.
struct Body {
    float l, w, h, sill, belt, roof;
    float cabBack, cabFront, topBack, topFront;
    float wheelR, wheelBase, track, tyreW;
};

Body Proportions(const CarDefinition& d) {
    Body b{};
    b.l = d.length;
    b.w = d.width;
    b.h = d.shape == CarDefinition::Shape::Coupe ? d.height * 0.94f : d.height;
    // The body's floor sits above the wheel centres: the lower half of each tyre shows below it.
    b.sill = d.wheelRadius * 1.08f;
    b.wheelR = d.wheelRadius;
    b.wheelBase = d.wheelBase;
    b.track = d.trackWidth;
    b.tyreW = d.wheelWidth;
    b.belt = b.sill + (b.h - b.sill) * (d.shape == CarDefinition::Shape::Suv ? 0.5f : 0.45f);
    b.roof = b.h;
    const float L = d.length;
    switch (d.shape) {
        case CarDefinition::Shape::Hatch: b.cabBack = -L / 2 + 0.25f, b.cabFront = L * 0.12f, b.topBack = -L / 2 + 0.42f, b.topFront = -L * 0.05f; break;
        case CarDefinition::Shape::Sedan: b.cabBack = -L * 0.28f, b.cabFront = L * 0.14f, b.topBack = -L * 0.18f, b.topFront = -L * 0.02f; break;
        case CarDefinition::Shape::Coupe: b.cabBack = -L * 0.30f, b.cabFront = L * 0.12f, b.topBack = -L * 0.17f, b.topFront = -L * 0.04f; break;
        case CarDefinition::Shape::Suv: b.cabBack = -L / 2 + 0.2f, b.cabFront = L * 0.16f, b.topBack = -L / 2 + 0.3f, b.topFront = 0.0f; break;
    }
    return b;
}

// How far the lower body's tail and nose edges at the floor sit inside the body length, m.
constexpr float kTailTuck = 0.2f, kNoseTuck = 0.15f;

// The z of the lower body's tail face and nose face at height y (the faces slope in toward the floor).
float TailZ(const Body& b, float y) {
    const float t = Math::Clamp01((y - b.sill) / (b.belt - b.sill));
    return -b.l / 2 + Math::Lerp(kTailTuck, 0.1f, t);
}
float NoseZ(const Body& b, float y) {
    const float t = Math::Clamp01((y - b.sill) / (b.belt - b.sill));
    return b.l / 2 - Math::Lerp(kNoseTuck, 0.18f, t);
}

std::array<Vector3, 8> Frustum(float y0, float y1, float hw0, float hw1, float zb0, float zf0, float zb1, float zf1) {
    return {Vector3{-hw0, y0, zb0}, {hw0, y0, zb0}, {hw0, y0, zf0}, {-hw0, y0, zf0},
            {-hw1, y1, zb1},        {hw1, y1, zb1}, {hw1, y1, zf1}, {-hw1, y1, zf1}};
}

void AddBody(MeshBuilder& mb, const Body& b, Color paint, Color trim) {
    // Lower body with a sloping bonnet and tail.
    auto lower = Frustum(b.sill, b.belt, b.w / 2, b.w / 2 - 0.04f, -b.l / 2, b.l / 2, -b.l / 2 + 0.1f, b.l / 2 - 0.18f);
    lower[6].y -= 0.07f;
    lower[7].y -= 0.07f;
    // Tail and nose slope in toward the floor, so the tyres show under them from behind and ahead.
    lower[0].z += kTailTuck, lower[1].z += kTailTuck;
    lower[2].z -= kNoseTuck, lower[3].z -= kNoseTuck;
    mb.Hexahedron(lower, paint);
    // Roof slab over the glass house.
    mb.Hexahedron(Frustum(b.roof - 0.07f, b.roof, b.w / 2 - 0.19f, b.w / 2 - 0.21f, b.topBack - 0.02f, b.topFront + 0.02f,
                          b.topBack, b.topFront),
                  paint);
    const float r = b.wheelR, axle = b.wheelBase / 2;
    // Arches: a curved lip over each tyre, out past its outer face, open below so the tread shows.
    const float tyreOut = b.track / 2 + b.tyreW / 2 + 0.015f, flareIn = b.w / 2 - 0.06f;
    const float inner = r + 0.04f, outer = r + 0.1f;
    constexpr int kSegments = 5;
    constexpr float kArchFrom = 0.45f;  // rad above the horizontal: the lip leaves the tread open fore and aft
    for (float zc : {-axle, axle})
        for (float s : {-1.0f, 1.0f}) {
            const float x0 = s < 0 ? -tyreOut : flareIn, x1 = s < 0 ? -flareIn : tyreOut;
            // A point of the arch at angle a (0 ahead, pi behind) and distance d from the axle.
            auto at = [&](float x, float a, float d) { return Vector3{x, r + Math::Sin(a) * d, zc + Math::Cos(a) * d}; };
            for (int k = 0; k < kSegments; ++k) {
                const float a0 = Math::Lerp(kArchFrom, Math::PI - kArchFrom, static_cast<float>(k) / kSegments);
                const float a1 = Math::Lerp(kArchFrom, Math::PI - kArchFrom, static_cast<float>(k + 1) / kSegments);
                // Ring order -x-z, +x-z, +x+z, -x+z: the larger angle lies toward -z.
                mb.Hexahedron({at(x0, a1, inner), at(x1, a1, inner), at(x1, a0, inner), at(x0, a0, inner),
                               at(x0, a1, outer), at(x1, a1, outer), at(x1, a0, outer), at(x0, a0, outer)},
                              paint);
            }
        }
    // Side skirts between the arches.
    const float skirtLow = r * 0.62f, skirtLen = b.wheelBase - 2 * r - 0.24f;
    mb.Box({0, (skirtLow + b.sill + 0.04f) / 2, 0}, {b.w - 0.02f, b.sill + 0.04f - skirtLow, skirtLen}, trim);
    // Bumpers between the tyres, ahead of and behind the wheels, high enough to show the tyres under them.
    const float bumperLow = r * 0.85f, bumperTop = b.sill + 0.16f, bumperW = b.track - b.tyreW - 0.02f;
    for (float s : {-1.0f, 1.0f}) {
        const float zIn = axle + r + 0.08f, zOut = b.l / 2 + 0.03f;
        mb.Box({0, (bumperLow + bumperTop) / 2, s * (zIn + zOut) / 2}, {bumperW, bumperTop - bumperLow, zOut - zIn}, trim);
    }
    // Headlights.
    for (float s : {-1.0f, 1.0f})
        mb.Box({s * (b.w / 2 - 0.25f), b.belt - 0.14f, NoseZ(b, b.belt - 0.14f)}, {0.32f, 0.1f, 0.06f}, {1, 1, 0.92f});
}

void AddGlass(MeshBuilder& mb, const Body& b, Color glass) {
    mb.Hexahedron(Frustum(b.belt, b.roof - 0.07f, b.w / 2 - 0.07f, b.w / 2 - 0.2f, b.cabBack, b.cabFront, b.topBack, b.topFront),
                  glass);
}

void AddWheel(MeshBuilder& mb, Vector3 centre, float r, float width, Color tyre, Color rim) {
    mb.Cylinder(centre, Vector3::right(), r, width, 14, tyre);
    mb.Cylinder(centre, Vector3::right(), r * 0.62f, width + 0.02f, 10, rim);
}

CarDefinition OpponentShape(const std::string& name) {
    CarDefinition d;
    d.vehicleId = name;
    d.length = 4.1f;
    d.width = 1.76f;
    d.height = 1.42f;
    d.wheelBase = 2.55f;
    d.trackWidth = 1.73f;
    d.wheelRadius = 0.32f;
    if (name == "AIBody_Hatch") d.shape = CarDefinition::Shape::Hatch, d.length = 3.95f;
    else if (name == "AIBody_Coupe") d.shape = CarDefinition::Shape::Coupe, d.length = 4.3f;
    else d.shape = CarDefinition::Shape::Suv, d.height = 1.5f;  // wagon: a long flat roof
    return d;
}

// Body, glass and wheels in one mesh: an opponent shows a single mesh filter.
MeshPtr MakeOpponentMesh(const std::string& name) {
    CarDefinition d = OpponentShape(name);
    Body b = Proportions(d);
    MeshBuilder mb;
    AddBody(mb, b, Color::white(), {0.15f, 0.15f, 0.16f});
    AddGlass(mb, b, {0.12f, 0.15f, 0.2f});
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f})
            AddWheel(mb, {x * d.trackWidth / 2, d.wheelRadius, z * d.wheelBase / 2}, d.wheelRadius, d.wheelWidth,
                     {0.07f, 0.07f, 0.07f}, {0.6f, 0.6f, 0.62f});
    return mb.Build(name);
}

void BodyColliders(GameObject& root, const CarDefinition& def) {
    Body b = Proportions(def);
    root.AddComponent<BoxCollider>(Vector3{b.w, b.belt - b.sill, b.l}, Vector3{0, (b.sill + b.belt) / 2, 0});
    float cabLen = b.cabFront - b.cabBack;
    root.AddComponent<BoxCollider>(Vector3{b.w - 0.2f, b.roof - b.belt, cabLen},
                                   Vector3{0, (b.belt + b.roof) / 2, (b.cabFront + b.cabBack) / 2});
}

void BuildCar(GameObject& root, const CarDefinition& def, bool ghost, const EngineSoundDefinition* sounds = nullptr,
              const EngineSoundDefinition::Engine* engine = nullptr) {
    const Body b = Proportions(def);
    Transform* rt = root.transform();
    root.setName(def.vehicleId);

    auto* rb = root.AddComponent<Rigidbody>();
    rb->setMass(def.mass);
    rb->setDrag(def.drag);
    rb->setAngularDrag(0.05f);
    rb->setKinematic(ghost);
    BodyColliders(root, def);
    rb->setCenterOfMass(def.centerOfMass);
    Child(CarParts::COM, rt, def.centerOfMass);

    GameObject* suspension = Child(CarParts::SuspensionPivot, rt);
    GameObject* roughness = Child(CarParts::RoughnessPivot, suspension->transform());
    GameObject* kasaBone = Child(CarParts::BodyBone, roughness->transform());
    GameObject* kasa = Child(CarParts::Body, kasaBone->transform());
    Visual(kasa, CarTemplateBuilder::BodyMesh(def), Shader::CarPaint, def.body);
    GameObject* glass = Child(CarParts::Glass, kasaBone->transform());
    Visual(glass, CarTemplateBuilder::GlassMesh(def), Shader::Glass, def.glass);

    GameObject* flare = Child(CarParts::LensFlare, kasaBone->transform());
    MeshBuilder lights;
    for (float s : {-1.0f, 1.0f}) {
        float x = s * (b.w / 2 - 0.22f), y = b.belt - 0.12f, z = TailZ(b, y) - 0.005f;
        lights.Quad({x + 0.16f, y - 0.06f, z}, {x - 0.16f, y - 0.06f, z}, {x - 0.16f, y + 0.06f, z}, {x + 0.16f, y + 0.06f, z},
                    Color::white());
    }
    GameObject* one = Child(CarParts::BrakeLights, flare->transform());
    Visual(one, lights.Build(def.vehicleId + "_BrakeLights"), Shader::Additive, {1.0f, 0.1f, 0.05f});
    GameObject* fog = Child(CarParts::FogLight, kasaBone->transform(), {0, b.sill + 0.1f, b.l / 2 + 0.1f});
    MeshBuilder fogMesh;
    for (float s : {-1.0f, 1.0f}) fogMesh.Box({s * (b.w / 2 - 0.35f), 0, 0}, {0.18f, 0.08f, 0.02f}, Color::white());
    Visual(fog, fogMesh.Build(def.vehicleId + "_FogLights"), Shader::Additive, {1.0f, 0.9f, 0.55f});
    Child(CarParts::Exhaust, kasaBone->transform(), {b.w * 0.3f, b.sill + 0.05f, -b.l / 2 - 0.1f});

    const float xs[] = {-1, 1, -1, 1}, zs[] = {1, 1, -1, -1};  // in the order of CarParts::Wheels
    MeshPtr wheel = CarTemplateBuilder::WheelMesh(def);
    MaterialPtr wheelMat = MakeMaterial(Shader::Lit, Color::white(), def.vehicleId + "_Wheel");
    const int wheelLayer = Layer("Wheel");
    std::vector<GameObject*> wheels;
    for (size_t i = 0; i < CarParts::Wheels.size(); ++i) {
        const std::string name = std::string(CarParts::WheelPrefix) + CarParts::Wheels[i];
        Vector3 at{xs[i] * def.trackWidth / 2, def.wheelRadius, zs[i] * def.wheelBase / 2};
        GameObject* w = Child(name, rt, at);
        wheels.push_back(w);
        GameObject* v = Child(name + CarParts::VisualSuffix, rt, at);
        v->AddComponent<MeshFilter>(wheel);
        v->AddComponent<MeshRenderer>(wheelMat);
    }

    Child(CarParts::FrontViewPos, rt, {0, b.h * 0.78f, b.l / 2 + 0.15f});
    Child(CarParts::BackViewPos, rt, {0, b.h + 0.5f, -b.l / 2 - 4.0f});
    Child(CarParts::ArcadeCamPos, rt, {0, b.h + 1.3f, -b.l / 2 - 5.5f});
    Child(CarParts::RallyCamPos, rt, {0, b.h + 0.8f, -b.l / 2 - 3.6f});
    Child(CarParts::DriverFrontPos, rt, {-b.w * 0.2f, b.h * 0.82f, b.cabFront * 0.3f});
    Child(CarParts::DustPivot, rt, {0, 0.25f, -b.l / 2});

    auto* tuning = root.AddComponent<CarTemplateTuning>();
    tuning->gearRatios = def.gearRatios;
    tuning->effectiveGearRatio = def.effectiveGearRatio;
    tuning->assistIntensity = def.assistIntensity;
    tuning->assistMaxSteerAngle = def.assistMaxSteerAngle;
    tuning->burnout = def.burnout;
    // The engine sits under the bonnet, a third of the length ahead of the middle.
    if (sounds && engine) CarSoundBuilder::Attach(root, *sounds, *engine, b.l * 0.3f);

    const int layer = Layer(ghost ? "Ghost" : "Player");
    root.setTag(ghost ? "Ghost" : "Player");
    root.SetLayerRecursively(layer);
    // A wheel is a collider on the wheel layer (brake boxes count them).
    for (GameObject* w : wheels) {
        w->setLayer(wheelLayer);
        w->AddComponent<SphereCollider>(def.wheelRadius)->setTrigger(true);
    }
}

}  // namespace

MeshPtr CarTemplateBuilder::BodyMesh(const CarDefinition& def) {
    MeshBuilder mb;
    AddBody(mb, Proportions(def), Color::white(), {0.18f, 0.18f, 0.19f});
    return mb.Build(def.vehicleId + "_Body");
}

MeshPtr CarTemplateBuilder::GlassMesh(const CarDefinition& def) {
    MeshBuilder mb;
    AddGlass(mb, Proportions(def), Color::white());
    return mb.Build(def.vehicleId + "_Glass");
}

MeshPtr CarTemplateBuilder::WheelMesh(const CarDefinition& def) {
    MeshBuilder mb;
    AddWheel(mb, {}, def.wheelRadius, def.wheelWidth, def.tyre, def.rim);
    return mb.Build(def.vehicleId + "_Wheel");
}

const std::vector<std::string>& CarTemplateBuilder::OpponentMeshNames() {
    static const std::vector<std::string> names = {"AIBody_Hatch", "AIBody_Coupe", "AIBody_Wagon"};
    return names;
}

MeshPtr CarTemplateBuilder::OpponentMesh(const std::string& name) {
    static std::map<std::string, MeshPtr> cache;
    const auto& names = OpponentMeshNames();
    if (std::find(names.begin(), names.end(), name) == names.end()) return nullptr;
    MeshPtr& m = cache[name];
    if (!m) m = MakeOpponentMesh(name);
    return m;
}

void CarTemplateBuilder::BuildPlayer(GameObject& root, const CarDefinition& def, const EngineSoundDefinition* sounds,
                                     const EngineSoundDefinition::Engine* engine) {
    BuildCar(root, def, false, sounds, engine);
}

void CarTemplateBuilder::BuildGhost(GameObject& root, const CarDefinition& def) { BuildCar(root, def, true); }

void CarTemplateBuilder::BuildOpponent(GameObject& root) {
    CarDefinition d = OpponentShape(OpponentMeshNames().front());
    Transform* rt = root.transform();
    auto* rb = root.AddComponent<Rigidbody>();
    rb->setMass(1150);
    rb->setKinematic(true);
    BodyColliders(root, d);
    GameObject* pivot = Child("{BodyPivot}", rt);
    GameObject* body = Child("Body", pivot->transform());
    body->AddComponent<MeshFilter>(OpponentMesh(OpponentMeshNames().front()));
    body->AddComponent<MeshRenderer>(MakeMaterial(Shader::CarPaint, {0.85f, 0.85f, 0.85f}, "AIBody"));
    // The driver's ground rays hold their points about 9 cm over the road: the origin then sits on it.
    Child("{RP1}", rt, {-d.trackWidth / 2, kRayPointHeight, -d.wheelBase / 2});
    Child("{RP2}", rt, {d.trackWidth / 2, kRayPointHeight, -d.wheelBase / 2});
    root.SetLayerRecursively(Layer("AI"));
    // Its run is recorded and played back when the race records the opponents.
    root.AddComponent<ObjectRecorder>();
    root.AddComponent<ObjectReplayer>();
    auto* driver = root.AddComponent<Ghost>();
    driver->roadLayer = LayerMask::GetMask({"Road", "Default"});  // the road and the ground beside it
    driver->obstacleLayer = LayerMask::GetMask({"Offroad"});      // barriers and tunnel walls
}

std::vector<std::string> CarTemplateBuilder::Register(const GameContent& content) {
    const VehicleDB& db = *content.settings.assets.vehicleDB;
    std::vector<std::string> registered;
    const auto& vehicles = db.vehicles.userVehicles;
    for (size_t i = 0; i < vehicles.size() && i < content.cars.size(); ++i) {
        const Vehicle& v = vehicles[i]->vehicle();
        std::shared_ptr<const CarDefinition> def = content.cars[i];
        // The template holds the sounds it builds from, like its definition.
        std::shared_ptr<const EngineSoundDefinition> sounds = content.engineSounds;
        const EngineSoundDefinition::Engine* engine = sounds ? sounds->Find(v.vehicleClass) : nullptr;
        auto player = [def, sounds, engine](GameObject& root) { BuildPlayer(root, *def, sounds.get(), engine); };
        const std::string playerPrefab = v.playerPrefab.empty() ? "Car_" + v.vehicleId : v.playerPrefab;
        Prefab::Register(playerPrefab, player);
        registered.push_back(playerPrefab);
        if (playerPrefab != v.vehicleId) {
            Prefab::Register(v.vehicleId, player);
            registered.push_back(v.vehicleId);
        }
        if (!v.ghostPrefab.empty()) {
            Prefab::Register(v.ghostPrefab, [def](GameObject& root) { BuildGhost(root, *def); });
            registered.push_back(v.ghostPrefab);
        }
    }
    // Paint styles name their materials; the race car and the garage model look them up.
    PaintMaterials::Register(content);
    // The race deals the opponents' bodies by name.
    for (const std::string& name : OpponentMeshNames()) MeshLibrary::Register(name, OpponentMesh(name));
    const std::string opponent = db.ghostPrefab.empty() ? std::string(kOpponentPrefab) : db.ghostPrefab;
    Prefab::Register(opponent, [](GameObject& root) { BuildOpponent(root); });
    registered.push_back(opponent);
    return registered;
}
