#include "scenes/RaceSceneBuilder.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/ui/RotationAnimation.h"
#include "foundation/ContentError.h"
#include "race/CheckpointTrigger.h"
#include "race/CounterUI.h"
#include "race/Cup3D.h"
#include "race/FinishTrigger.h"
#include "race/LevelFX.h"
#include "race/LevelManager.h"
#include "race/SignTrigger.h"
#include "scenes/AudioBuilder.h"
#include "scenes/LevelUIBuilder.h"
#include "scenes/MeshBuilder.h"
#include "scenes/TrackDefinition.h"
#include "scenes/TrackLayout.h"
#include "scenes/TrackMarker.h"
#include "vehicles/camera/CameraFov.h"
#include "vehicles/camera/CameraRenderingManager.h"
#include "vehicles/camera/CullDistance.h"
#include "vehicles/camera/VehicleCamera.h"
#include "vehicles/render/ParticleDestroyer.h"
#include "vehicles/replay/ReplayCameraPoint.h"
#include "vehicles/replay/ReplayCameraTrigger.h"
#include "vehicles/route/WaypointRoute.h"
#include "vehicles/wheels/TireMarksRenderer.h"

namespace {
using KelLib::WaypointSystem::RouteType;
using KelLib::WaypointSystem::WaypointRoute;

// The UI camera stands far below the track.
const Vector3 kUICameraPosition{0, -500, 0};
const Vector3 kCupPosition{0, -540, 0};  // 40 m under the UI camera, beyond its far plane

int UILayer() {
    const int l = LayerMask::NameToLayer("UI");
    return l < 0 ? 5 : l;
}

void WaypointRouteOn(TrackLayout& layout) {
    GameObject* go = layout.route->gameObject();
    auto* route = go->GetComponent<WaypointRoute>();
    if (!route) route = go->AddComponent<WaypointRoute>();
    route->routeType = layout.closed ? RouteType::ClosedCircuit : RouteType::OpenRoute;
    route->CollectChildWaypoints();
}

// The rig moves itself after the car; the camera tagged "MainCamera" sits on it as the tilt
// pivot, so rolling (and un-rolling) the view never fights the rig's own look direction.
VehicleCamera* CameraRig(TrackLayout& layout, Transform* root, int uiLayer) {
    Transform* camT = layout.mainCamera.get();
    GameObject* rigGo = GameObject::Create("Camera Rig", root);
    rigGo->transform()->SetPositionAndRotation(camT->position(), camT->rotation());
    camT->SetParent(rigGo->transform(), false);
    camT->setLocalPosition(Vector3::zero());
    camT->setLocalRotation(Quaternion::identity());
    Camera* cam = camT->gameObject()->GetComponent<Camera>();
    cam->cullingMask &= ~(1u << uiLayer);
    auto* rig = rigGo->AddComponent<VehicleCamera>();
    rig->Cam3D = cam;
    // Open routes are driven with the rally chase style, circuits with the arcade one.
    rig->camType = layout.closed ? VehicleCamera::CamType::Arcade : VehicleCamera::CamType::Rally;
    rig->tiltPivot = camT;
    return rig;
}

GameObject* UICamera(Transform* root, int uiLayer) {
    GameObject* go = GameObject::Create("UI Camera", root);
    go->setLayer(uiLayer);
    go->transform()->SetPositionAndRotation(kUICameraPosition, Quaternion::identity());
    Camera* cam = go->AddComponent<Camera>();
    cam->cullingMask = 1u << uiLayer;
    cam->clearFlags = CameraClearFlags::Depth;
    cam->depth = 10;
    cam->fieldOfView = 30;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 20;
    // The one listener of the scene while the race runs; the rig takes it for replays.
    go->AddComponent<AudioListener>();
    return go;
}

MeshPtr TrophyMesh() {
    MeshBuilder mb;
    const Color c = Color::white();  // the cup's material gives the colour
    mb.Box({0, 0.06f, 0}, {0.5f, 0.12f, 0.5f}, c * 0.8f);
    mb.Box({0, 0.17f, 0}, {0.36f, 0.1f, 0.36f}, c * 0.9f);
    mb.Cylinder({0, 0.36f, 0}, Vector3::up(), 0.05f, 0.28f, 10, c);
    mb.Cylinder({0, 0.53f, 0}, Vector3::up(), 0.12f, 0.06f, 14, c);
    mb.Cylinder({0, 0.75f, 0}, Vector3::up(), 0.24f, 0.4f, 18, c);
    mb.Cylinder({0, 0.97f, 0}, Vector3::up(), 0.27f, 0.05f, 18, c);
    mb.Box({-0.3f, 0.78f, 0}, {0.1f, 0.22f, 0.05f}, c * 0.9f);
    mb.Box({0.3f, 0.78f, 0}, {0.1f, 0.22f, 0.05f}, c * 0.9f);
    return mb.Build("Trophy");
}

// The cup stands below the UI camera's reach; its own camera draws it into the texture the
// results windows show (Cup3D).
GameObject* CupObject(Transform* root, int uiLayer) {
    GameObject* go = GameObject::Create("Cup3D", root);
    go->setLayer(uiLayer);
    go->transform()->SetPositionAndRotation(kCupPosition, Quaternion::identity());
    GameObject* trophy = GameObject::Create("Trophy", go->transform());
    trophy->setLayer(uiLayer);
    trophy->transform()->setLocalRotation(Quaternion::Euler(0, 200, 0));
    trophy->AddComponent<MeshFilter>(TrophyMesh());
    trophy->AddComponent<MeshRenderer>(MakeMaterial(Shader::Lit, Color::white(), "Trophy"));
    // A slow turn on the results screen: one round in 8 s, in its own tween group.
    auto* turn = trophy->AddComponent<RotationAnimation>();
    turn->from = {0, 200, 0};
    turn->to = {0, 560, 0};
    turn->duration = 8;
    turn->style = PropertyAnimation::Style::Loop;
    turn->tweenGroup = 1;
    GameObject* camGo = GameObject::Create("CupCamera", go->transform());
    camGo->transform()->setLocalPosition({0, 0.52f, -2.2f});
    Camera* cam = camGo->AddComponent<Camera>();
    cam->cullingMask = 1u << uiLayer;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::clear();
    cam->fieldOfView = 30;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 6;
    cam->depth = -1;
    auto* cup = go->AddComponent<Cup3D>();
    cup->bronz = Color{0.80f, 0.50f, 0.25f, 1.0f};
    cup->silver = Color{0.78f, 0.80f, 0.84f, 1.0f};
    go->SetActive(false);  // shown at game over
    return go;
}

// The driving line of the assist: a thin dashed ribbon along the route's waypoints.
GameObject* AssistLine(TrackLayout& layout, Transform* root) {
    MeshBuilder mb;
    const Color col{0.25f, 0.95f, 0.45f};
    const auto& wps = layout.waypoints;
    const size_t n = wps.size();
    const size_t segments = layout.closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        const Vector3 a = wps[i]->position(), b = wps[(i + 1) % n]->position();
        const Vector3 dir = b - a;
        const Vector3 side = Vector3::Cross(Vector3::up(), dir).normalized() * 0.18f;
        // The first half of each waypoint gap: a dash every 20 m.
        const Vector3 lift{0, 0.04f, 0};
        const Vector3 mid = a + dir * 0.5f;
        mb.Quad(a - side + lift, mid - side + lift, mid + side + lift, a + side + lift, col);
    }
    GameObject* go = GameObject::Create("Assist", root);
    go->setTag("Assist");
    go->AddComponent<MeshFilter>(mb.Build(layout.sceneName + "_Assist"));
    go->AddComponent<MeshRenderer>(MakeMaterial(Shader::Unlit, Color::white(), "Assist"));
    return go;
}

constexpr const char* kCrashSparks = "MetalCrashSparks";

// The race components on the builder's markers: finish line, arena checkpoint, corner signs.
void MarkerTriggers(GameObject* root) {
    for (TrackMarker* m : root->GetComponentsInChildren<TrackMarker>(true)) {
        GameObject* go = m->gameObject();
        switch (m->kind) {
            case TrackMarker::Kind::Finish:
                if (!go->GetComponent<FinishTrigger>()) go->AddComponent<FinishTrigger>();
                break;
            case TrackMarker::Kind::Checkpoint:
                if (!go->GetComponent<CheckpointTrigger>()) go->AddComponent<CheckpointTrigger>();
                break;
            case TrackMarker::Kind::Sign:
                if (!go->GetComponent<SignTrigger>()) go->AddComponent<SignTrigger>()->sign = m->sign;
                break;
            default: break;
        }
    }
}

// Sparks of metal scraping along a barrier: a short burst the cars' scrape effect moves.
void RegisterCrashSparks() {
    if (Prefab::Find(kCrashSparks)) return;
    Prefab::Register(kCrashSparks, [](GameObject& go) {
        auto* ps = go.AddComponent<ParticleSystem>();
        ps->main.loop = false;
        ps->main.playOnAwake = true;  // each activation is one burst
        ps->main.duration = 0.3f;
        ps->main.startLifetime = MinMaxCurve(0.15f, 0.35f);
        ps->main.startSpeed = MinMaxCurve(3.0f, 7.0f);
        ps->main.startSize = MinMaxCurve(0.04f, 0.09f);
        ps->main.startColor = MinMaxGradient(Color{1.0f, 0.85f, 0.4f}, Color{1.0f, 0.55f, 0.15f});
        ps->main.gravityModifier = 1.0f;
        ps->main.maxParticles = 60;
        ps->emission.rateOverTime = MinMaxCurve(150.0f);
        ps->shape.angle = 50.0f;
        ps->material = MakeMaterial(Shader::ParticleAdditive, Color::white(), "Sparks");
        go.AddComponent<ParticleDestroyer>()->waitTime = 1.0f;
    });
}

// The dust the cars' effects module spawns: a body cloud behind the car and a plume per rear
// tyre, per surface (the track names the templates and gives their colours).
void RegisterDust() {
    struct Kind {
        const char* name;
        bool body;
        float size;
    };
    const Kind kinds[] = {{"DustBody_Asphalt", true, 0.9f}, {"DustBody_Gravel", true, 1.4f}, {"DustBody_Snow", true, 1.2f},
                          {"DustTire_Asphalt", false, 0.35f}, {"DustTire_Gravel", false, 0.6f}, {"DustTire_Snow", false, 0.5f}};
    for (const Kind& k : kinds) {
        if (Prefab::Find(k.name)) continue;
        Prefab::Register(k.name, [k](GameObject& go) {
            auto* ps = go.AddComponent<ParticleSystem>();
            ps->main.loop = true;
            ps->main.playOnAwake = true;
            ps->main.startLifetime = k.body ? MinMaxCurve(0.8f, 1.4f) : MinMaxCurve(0.5f, 0.9f);
            ps->main.startSpeed = MinMaxCurve(k.body ? 2.0f : 0.8f);
            ps->main.startSize = MinMaxCurve(k.size * 0.6f, k.size);
            ps->main.startColor = MinMaxGradient(Color{0.5f, 0.5f, 0.5f, 0.5f}, Color{0.6f, 0.6f, 0.6f, 0.4f});
            ps->main.maxParticles = k.body ? 60 : 40;
            ps->emission.rateOverTime = MinMaxCurve(k.body ? 30.0f : 0.0f);
            ps->shape.angle = k.body ? 25.0f : 35.0f;
            ps->forceOverLifetime.enabled = true;
            ps->overLifetime.endSize = 2.5f;
            ps->material = MakeMaterial(Shader::Particle, Color::white(), k.name);
        });
    }
}

// The one mark renderer of the level: every wheel's skid marks in one mesh.
void TireMarks(Transform* root) {
    GameObject* go = GameObject::Create("TireMarks", root);
    go->SetActive(false);
    auto* marks = go->AddComponent<TireMarksRenderer>();
    marks->material = MakeMaterial(Shader::Decal, Color::white(), "TireMarks");
    go->SetActive(true);
}

// The world renders at half the screen's width into a target that the final camera stretches
// back over the screen through its quad; the quad has a layer of its own, far below the track.
constexpr int kFrameBufferLayer = 31;

void InterlacedRendering(Camera* cam3D, Transform* root) {
    using KelLib::CameraModule::CameraFov;
    using KelLib::CameraModule::InterlacedRendering::CameraRenderingManager;
    cam3D->gameObject()->AddComponent<KelLib::CamerModule::CullDistance>();
    GameObject* go = GameObject::Create("Final Camera", root);
    go->SetActive(false);  // wakes once the cameras and the quad are in place
    go->transform()->SetPositionAndRotation({0, -1000, 0}, Quaternion::identity());
    Camera* final = go->AddComponent<Camera>();
    final->cullingMask = 1u << kFrameBufferLayer;
    final->clearFlags = CameraClearFlags::SolidColor;
    final->backgroundColor = Color::black();
    final->depth = cam3D->depth + 1;  // after the world, before the UI camera
    final->nearClipPlane = 0.01f;
    final->farClipPlane = 1.0f;
    GameObject* quad = GameObject::Create("FrameBuffer", go->transform());
    quad->setLayer(kFrameBufferLayer);
    quad->AddComponent<MeshFilter>(PrimitiveMesh::Quad());
    quad->AddComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::Off;
    quad->AddComponent<CameraFov>();
    auto* manager = go->AddComponent<CameraRenderingManager>();
    manager->camera3D = cam3D;
    manager->cameraFinal = final;
    manager->frameBufferNormal = MakeMaterial(Shader::Blit, Color::white(), "FrameBufferNormal");
    manager->frameBufferHigh = MakeMaterial(Shader::Blit, Color::white(), "FrameBufferHigh");
    manager->frameBufferUltra = MakeMaterial(Shader::Blit, Color::white(), "FrameBufferUltra");
    manager->ingame = true;
    go->SetActive(true);
}

GameObject* LevelEffects(Transform* root) {
    RaceSceneBuilder::RegisterEffectTemplates();
    TireMarks(root);
    GameObject* go = GameObject::Create("LevelFX", root);
    go->AddComponent<LevelFX>()->metalCrashParticle = kCrashSparks;
    return go;
}

// Each replay point is a camera position and, through its trigger box, the switch to it.
void ReplayPoints(TrackLayout& layout) {
    for (Transform* t : layout.replayPositions->children()) {
        GameObject* go = t->gameObject();
        if (!go->GetComponent<ReplayCameraPoint>()) go->AddComponent<ReplayCameraPoint>();
        if (!go->GetComponent<ReplayCameraTrigger>()) go->AddComponent<ReplayCameraTrigger>();
    }
}
}  // namespace

void RaceSceneBuilder::RegisterEffectTemplates() {
    RegisterCrashSparks();
    RegisterDust();
}

void RaceSceneBuilder::Build(const TrackDefinition& def, TrackLayout& layout, GameObject* root) {
    if (def.startLights < kMinStartLights)
        throw ContentError(def.sceneName, "startLights",
                           "a race needs at least " + std::to_string(kMinStartLights) + " start lights, got " +
                               std::to_string(def.startLights));
    const int uiLayer = UILayer();
    Transform* rt = root->transform();

    // Created inactive: it wakes (and prepares the race) only once the scene holds everything.
    GameObject* managerGo = GameObject::Create("LevelManager", rt);
    managerGo->SetActive(false);
    auto* lm = managerGo->AddComponent<LevelManager>();

    WaypointRouteOn(layout);
    lm->vehicleCamera = CameraRig(layout, rt, uiLayer);
    InterlacedRendering(lm->vehicleCamera->Cam3D.get(), rt);
    UICamera(rt, uiLayer);
    lm->cupObj = CupObject(rt, uiLayer);
    lm->assist = AssistLine(layout, rt);
    ReplayPoints(layout);
    MarkerTriggers(root);
    LevelEffects(rt);
    lm->checkpointFirstPos = layout.checkpointFirstPos;
    lm->checkpointObj = layout.checkpoint;
    LevelUIBuilder::Build(*lm, def.startLights);
    AudioBuilder::Build(AudioBuilder::Music::Race);

    managerGo->SetActive(true);
}
