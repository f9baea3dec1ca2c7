/*
 * Assembles a car in a fixed order: body, controller and styler first, then the wheels, then the
 * anti-roll axles, the template's tuning and finally the controller's start-up. The wheel loop
 * fills the anti-roll bar's list in the order of CarParts::Wheels, which Build depends on.
 * Existing components are reused, so the set-up also accepts a car that already carries some of
 * them.
 */
#include "vehicles/car/CarSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/ChildSearch.h"
#include "vehicles/car/CarAntiRollBar.h"
#include "vehicles/car/CarParts.h"
#include "vehicles/car/CarTemplateTuning.h"
#include "vehicles/car/SetVehicleStyle.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/wheels/Wheel.h"

namespace {
// The visual of a wheel is a sibling whose name starts with the wheel's (e.g. "WheelFL_Visual"),
// else the wheel's first child.
Transform* FindVisual(Transform* wheel) {
    // The prefix test finds "WheelFL_Visual" for "WheelFL"; the wheel itself is skipped because
    // its own name would match too.
    if (Transform* parent = wheel->parent())
        for (Transform* s : parent->children())
            if (s != wheel && s->name().rfind(wheel->name(), 0) == 0) return s;
    return wheel->childCount() > 0 ? wheel->GetChild(0) : nullptr;
}
}  // namespace

uint32_t CarSetup::GroundMask(int carLayer) {
    const uint32_t mask = LayerMask::GetMask({"Road", "Default"});
    // Only a missing "Road" layer triggers the fallback. For car layer 8 that mask has every bit
    // set except bit 8, so the rays do not hit the car itself.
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
    auto* bar = car->GetOrAddComponent<CarAntiRollBar>();
    // Emptied first, since a second call would otherwise append behind the old wheels and Build
    // would pair those.
    bar->wheels.clear();
    const uint32_t mask = GroundMask(car->layer());
    // Wheels are named "FL".."RR" or "WheelFL".."WheelRR".
    for (size_t i = 0; i < CarParts::Wheels.size(); ++i) {
        const char* name = CarParts::Wheels[i];
        Transform* t = ChildSearch::FindDeep(car->transform(), name);
        if (!t) t = ChildSearch::FindDeep(car->transform(), std::string(CarParts::WheelPrefix) + name);
        if (!t) {
            Log::Error(std::string("CarSetup: '") + car->name() + "' has no wheel " + name);
            // The caller gets null and the controller is not initialised here, though components
            // added so far stay on the car.
            return nullptr;
        }
        Wheel* w = t->gameObject()->GetOrAddComponent<Wheel>();
        w->steerable = static_cast<int>(i) < CarParts::SteeredWheels;
        // Templates put the car's origin on the ground: the wheel centre's height is its radius.
        const float h = car->transform()->InverseTransformPoint(t->position()).y;
        // A height outside this range is not taken as a radius, and the wheel keeps the one it
        // has.
        if (h > 0.15f && h < 0.8f) w->radius = h;
        w->raycastLayers = mask;
        w->visual = FindVisual(t);
        w->Bind();
        bar->wheels.emplace_back(w);
    }
    bar->Build();
    // Has to follow the wheel loop, because the tuning also writes to the Wheel components added
    // there.
    if (const CarTemplateTuning* tuning = car->GetComponent<CarTemplateTuning>()) tuning->ApplyTo(*controller);
    controller->Validate();
    controller->Initialize(playMode, isArena, spec);
    return controller;
}
