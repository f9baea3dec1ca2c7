#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/ChildSearch.h"
#include "vehicles/car/CarParts.h"

/// The body styler of garage and race cars. For now it only knows the car body's mesh renderer
/// (the child "kasa"); painting comes with the garage.
class SetVehicleStyle : public Behaviour {
public:
    Ref<MeshRenderer> KasaMesh;

protected:
    void Awake() override {
        if (Transform* kasa = ChildSearch::FindDeep(transform(), CarParts::Body)) KasaMesh = kasa->GetComponent<MeshRenderer>();
    }
};
