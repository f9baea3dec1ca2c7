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
#include "foundation/ContentError.h"
#include "race/CheckpointTrigger.h"
#include "race/CounterUI.h"
#include "race/Cup3D.h"
#include "race/FinishTrigger.h"
#include "race/LevelFX.h"
#include "race/LevelManager.h"
#include "race/SignTrigger.h"
#include "scenes/LevelUIBuilder.h"
#include "scenes/MeshBuilder.h"
#include "scenes/TrackDefinition.h"
#include "scenes/TrackLayout.h"
#include "scenes/TrackMarker.h"
#include "vehicles/camera/VehicleCamera.h"
#include "vehicles/replay/ReplayCameraPoint.h"
#include "vehicles/replay/ReplayCameraTrigger.h"
#include "vehicles/route/WaypointRoute.h"

namespace {
using KelLib::WaypointSystem::RouteType;
using KelLib::WaypointSystem::WaypointRoute;

// The UI camera stands far below the track; the cup floats in its view, drawn over the scene.
const Vector3 kUICameraPosition{0, -500, 0};
const Vector3 kCupOffset{0, 1.75f, 11.0f};  // from the UI camera: above the results window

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

GameObject* CupObject(Transform* uiCamera, int uiLayer) {
    GameObject* go = GameObject::Create("Cup3D", uiCamera);
    go->setLayer(uiLayer);
    go->transform()->setLocalPosition(kCupOffset);
    go->transform()->setLocalRotation(Quaternion::Euler(0, 200, 0));
    go->AddComponent<MeshFilter>(TrophyMesh());
    go->AddComponent<MeshRenderer>(MakeMaterial(Shader::Lit, Color::white(), "Trophy"));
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
        ps->main.playOnAwake = false;
        ps->main.duration = 0.3f;
        ps->main.startLifetime = MinMaxCurve(0.15f, 0.35f);
        ps->main.startSpeed = MinMaxCurve(3.0f, 7.0f);
        ps->main.startSize = MinMaxCurve(0.04f, 0.09f);
        ps->main.startColor = MinMaxGradient(Color{1.0f, 0.85f, 0.4f}, Color{1.0f, 0.55f, 0.15f});
        ps->main.gravityModifier = 1.0f;
        ps->main.maxParticles = 60;
        ps->emission.rateOverTime = MinMaxCurve(0.0f);
        ps->shape.angle = 50.0f;
        ps->material = MakeMaterial(Shader::ParticleAdditive, Color::white(), "Sparks");
    });
}

GameObject* LevelEffects(Transform* root) {
    RegisterCrashSparks();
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
    GameObject* uiCam = UICamera(rt, uiLayer);
    lm->cupObj = CupObject(uiCam->transform(), uiLayer);
    lm->assist = AssistLine(layout, rt);
    ReplayPoints(layout);
    MarkerTriggers(root);
    LevelEffects(rt);
    lm->checkpointFirstPos = layout.checkpointFirstPos;
    lm->checkpointObj = layout.checkpoint;
    LevelUIBuilder::Build(*lm, def.startLights);

    managerGo->SetActive(true);
}
