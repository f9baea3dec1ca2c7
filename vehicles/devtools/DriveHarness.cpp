/*
 * Puts one car on the active scene and steps it by hand. Start resolves settings, vehicle, route
 * and spawn point first, and creates objects for the harness, car and camera only once those are
 * known. After that the engine's callbacks on the harness drive the car: the physics step runs the
 * controller, then the anti-roll bar, then writes telemetry, while the frame update runs the
 * controller's own frame step.
 */
#include "vehicles/devtools/DriveHarness.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "foundation/TrackDB.h"
#include "foundation/VehicleDB.h"
#include "race/GameManager.h"
#include "scenes/GameContent.h"
#include "vehicles/car/CarAntiRollBar.h"
#include "vehicles/car/CarSetup.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/devtools/ChaseCamera.h"
#include "vehicles/devtools/FallbackCarBody.h"
#include "vehicles/route/WaypointRoute.h"

using KelLib::WaypointSystem::RouteType;
using KelLib::WaypointSystem::WaypointRoute;

namespace {
// Follows first children down until one has none; a transform without children is returned itself.
Transform* FirstLeaf(Transform* t) {
    while (t->childCount() > 0) t = t->GetChild(0);
    return t;
}

// The first spawn point: the first leaf under the parent of the object tagged "Respawn".
Transform* FirstSpawnPoint() {
    GameObject* tagged = GameObject::FindWithTag("Respawn");
    if (!tagged) return nullptr;
    Transform* parent = tagged->transform()->parent();
    // The search starts at the parent, so the leaf may belong to an earlier sibling of the tagged
    // object. A tagged object at the scene root is used directly.
    return parent ? FirstLeaf(parent) : tagged->transform();
}

// The scene builder places the route's waypoints; the route component that reads them is added here.
void EnsureRoute(bool loop) {
    GameObject* tagged = GameObject::FindWithTag(KelLib::WaypointSystem::WaypointTracker::ROUTE_TAG);
    // A route that is already there is kept, so starting again on the same scene does not add a
    // second one.
    if (!tagged || tagged->GetComponent<WaypointRoute>()) return;
    auto* route = tagged->AddComponent<WaypointRoute>();
    route->routeType = loop ? RouteType::ClosedCircuit : RouteType::OpenRoute;
    route->CollectChildWaypoints();
}
}  // namespace

DriveHarness* DriveHarness::Start(const Options& options) {
    // The game manager's catalogues when it exists, else the installed content's.
    GameContent* content = GameContent::Current();
    AllSettings* settings = GameManager::Instance ? &GameManager::Instance->allSettings
                            : content            ? &content->settings
                                                 : nullptr;
    if (!settings) {
        Log::Error("drive: no content loaded");
        return nullptr;
    }
    VehicleDB* db = settings ? settings->assets.vehicleDB.get() : nullptr;
    const std::string id = options.vehicleId.empty() ? settings->gameSettings.defaultVehicle : options.vehicleId;
    // Without a catalogue the iterator is only a placeholder: the test below checks db first and
    // never compares it.
    auto found = db ? db->vehiclesById.find(id) : decltype(db->vehiclesById)::iterator{};
    if (!db || found == db->vehiclesById.end()) {
        Log::Error("drive: no vehicle '" + id + "'");
        return nullptr;
    }
    const Vehicle* vehicle = found->second;

    const std::string sceneName = SceneManager::GetActiveScene() ? SceneManager::GetActiveScene()->name() : "";
    // A scene missing from the track catalogue is treated as a closed circuit.
    bool loop = true;
    if (TrackDB* tracks = settings->assets.trackDB.get())
        if (auto t = tracks->tracksByName.find(sceneName); t != tracks->tracksByName.end()) loop = t->second->isLoop;
    EnsureRoute(loop);

    Transform* spawn = FirstSpawnPoint();
    if (!spawn) {
        Log::Error("drive: scene '" + sceneName + "' has no spawn point (no object tagged \"Respawn\")");
        return nullptr;
    }

    auto* harness = GameObject::Create("DriveHarness")->AddComponent<DriveHarness>();
    // Opened before the car is built, so a path that cannot be written leaves only the harness
    // object to remove.
    if (!options.telemetryPath.empty() && !harness->telemetry.Open(options.telemetryPath)) {
        Log::Error("drive: cannot write telemetry to '" + options.telemetryPath + "'");
        Object::Destroy(harness->gameObject());
        return nullptr;
    }

    GameObject* body = nullptr;
    // The vehicle's player prefab is preferred, then one registered under its id; if neither is
    // found, body stays null and the plain car is built.
    if (const Prefab* p = Prefab::Find(vehicle->playerPrefab)) body = Prefab::Instantiate(p, spawn->position(), spawn->rotation());
    else if (const Prefab* q = Prefab::Find(vehicle->vehicleId)) body = Prefab::Instantiate(q, spawn->position(), spawn->rotation());
    if (!body) {
        Log::Warning("drive: no car template for '" + id + "', driving the plain body");
        body = FallbackCarBody::Build("Car_" + id);
        // The plain body is built at the origin, so it has to be moved to the spawn point, which
        // Instantiate already did for a prefab.
        body->transform()->SetPositionAndRotation(spawn->position(), spawn->rotation());
    }
    VehicleController* controller = CarSetup::Apply(body, vehicle->currentSpec.technicSpec);
    if (!controller) {
        Object::Destroy(harness->gameObject());
        return nullptr;
    }
    harness->car = controller;
    harness->antiRollBar = body->GetComponent<CarAntiRollBar>();
    controller->SetActive(true, 0);

    if (options.camera) {
        GameObject* camObj = GameObject::Create("ChaseCamera");
        camObj->AddComponent<Camera>();
        auto* chase = camObj->AddComponent<ChaseCamera>();
        chase->target = body->transform();
        // Needs the target set first, as Snap does nothing without one. Skipping it would make the
        // camera glide in from where it was created.
        chase->Snap();
        harness->camera = chase;
    }
    Log::Info("drive: " + id + " on '" + sceneName + "'");
    return harness;
}

int DriveHarness::executionOrder() const { return VehicleController::kSlotExecutionOrder; }

void DriveHarness::FixedUpdate() {
    VehicleController* c = car.get();
    if (!c) return;
    c->_FixedUpdate();
    if (CarAntiRollBar* bar = antiRollBar.get(); bar && !c->IsDemo()) bar->_FixedUpdate();
    // Written after both steps. With no telemetry path the file was never opened and Write returns
    // at once, so no check is needed here.
    telemetry.Write(*c, Time::time());
}

void DriveHarness::Update() {
    if (VehicleController* c = car.get()) c->_Update();
}
