#include "vehicles/CarSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "frontend/SetVehicleStyle.h"
#include "vehicles/CarAntiRollBar.h"
#include "vehicles/CarTemplateTuning.h"
#include "vehicles/ChildSearch.h"
#include "vehicles/VehicleController.h"
#include "vehicles/Wheel.h"

namespace {
// The visual of a wheel is a sibling whose name starts with the wheel's (e.g. "FL_visual"),
// else the wheel's first child.
Transform* FindVisual(Transform* wheel) {
    if (Transform* parent = wheel->parent())
        for (Transform* s : parent->children())
            if (s != wheel && s->name().rfind(wheel->name(), 0) == 0) return s;
    return wheel->childCount() > 0 ? wheel->GetChild(0) : nullptr;
}
}  // namespace

uint32_t CarSetup::GroundMask(int carLayer) {
    const uint32_t mask = LayerMask::GetMask({"Road", "Default"});
    if (LayerMask::NameToLayer("Road") >= 0) return mask;
    return carLayer >= 0 ? ~(1u << carLayer) : LayerMask::Everything;
}

VehicleController* CarSetup::Apply(GameObject* car, const VehicleLevelSpec& spec, bool isArena, PlayMode playMode) {
    if (!car) return nullptr;
    if (!car->GetComponent<Rigidbody>()) {
        Log::Warning("CarSetup: '" + car->name() + "' has no rigid body, adding one");
        car->AddComponent<Rigidbody>()->setMass(1200);
    }
    auto* controller = car->GetOrAddComponent<VehicleController>();
    if (!car->GetComponent<SetVehicleStyle>()) car->AddComponent<SetVehicleStyle>();
    // Wheels are named "FL".."RR" or "WheelFL".."WheelRR", listed front left, front right,
    // rear left, rear right.
    static const char* kWheels[] = {"FL", "FR", "RL", "RR"};
    auto* bar = car->GetOrAddComponent<CarAntiRollBar>();
    bar->wheels.clear();
    const uint32_t mask = GroundMask(car->layer());
    for (int i = 0; i < 4; ++i) {
        Transform* t = ChildSearch::FindDeep(car->transform(), kWheels[i]);
        if (!t) t = ChildSearch::FindDeep(car->transform(), std::string("Wheel") + kWheels[i]);
        if (!t) {
            Log::Error(std::string("CarSetup: '") + car->name() + "' has no wheel " + kWheels[i]);
            return nullptr;
        }
        Wheel* w = t->gameObject()->GetOrAddComponent<Wheel>();
        w->steerable = i < 2;
        // Templates put the car's origin on the ground: the wheel centre's height is its radius.
        const float h = car->transform()->InverseTransformPoint(t->position()).y;
        if (h > 0.15f && h < 0.8f) w->radius = h;
        w->raycastLayers = mask;
        w->visual = FindVisual(t);
        w->Bind();
        bar->wheels.emplace_back(w);
    }
    bar->Build();
    if (const CarTemplateTuning* tuning = car->GetComponent<CarTemplateTuning>()) tuning->ApplyTo(*controller);
    controller->Validate();
    controller->Initialize(playMode, isArena, spec);
    return controller;
}
