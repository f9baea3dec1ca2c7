#pragma once
#include <string>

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
    /// Name of the paint material last set (the render layer has no material look-up by name
    /// yet, so the body keeps its template material until the garage paints it).
    std::string styleMaterial;

    /// Sets the body's paint material by name (editMode: the garage's preview; unused here).
    void SetStyle(const std::string& mat, bool editMode) {
        (void)editMode;
        styleMaterial = mat;
    }

protected:
    void Awake() override {
        if (Transform* kasa = ChildSearch::FindDeep(transform(), CarParts::Body)) KasaMesh = kasa->GetComponent<MeshRenderer>();
    }
};
