/*
 * Repaints a car by swapping the material its body renderers share, then handing the current
 * reflection map to paint and glass. Both setters run the one-time Init if it has not run yet,
 * store the new material in sharedMat and finish in SetObj, which pushes it to the renderers. Init
 * collects those renderers by comparing them with the body's current material, so the list has to
 * be built before the first swap.
 */
#include "vehicles/car/SetVehicleStyle.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderSettings.h"
#include "foundation/ChildSearch.h"
#include "frontend/MenuManager.h"
#include "race/GameManager.h"

void SetVehicleStyle::Init() {
    // Set ahead of the early returns, so a model without a body is not searched again by each
    // setter.
    init = true;
    Transform* kasa = ChildSearch::FindDeep(transform(), kBodyName);
    if (!kasa) return;
    MeshRenderer* body = kasa->GetComponent<MeshRenderer>();
    if (!body) return;
    sharedMat = body->sharedMaterial();
    if (sharedMeshes.empty())
        for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>())
            if (r->sharedMaterial() == sharedMat) sharedMeshes.emplace_back(r);
    if (Transform* glass = ChildSearch::FindDeep(transform(), kGlassName)) glassMesh = glass->GetComponent<MeshRenderer>();
    SetObj();
}

void SetVehicleStyle::SetObj() {
    CubemapPtr cubemap = FindCubemap();
    if (sharedMat && cubemap) sharedMat->SetTexture(kCubemapProperty, cubemap);
    if (cubemap && glassMesh)
        if (MaterialPtr glass = glassMesh->sharedMaterial()) glass->SetTexture(kCubemapProperty, cubemap);
    for (const Ref<MeshRenderer>& r : sharedMeshes)
        if (MeshRenderer* mr = r.get()) mr->setSharedMaterial(sharedMat);
}

CubemapPtr SetVehicleStyle::FindCubemap() {
    if (MenuManager* menu = MenuManager::Instance) return menu->cubemap;
    // A track's reflection is the sky of its scene, which the renderer builds from the scene's colours.
    if (GameManager* gm = GameManager::Instance)
        if (gm->currentTrack()) return RenderSettings::reflection();
    return nullptr;
}

void SetVehicleStyle::SetStyle(MaterialPtr mat, bool editMode) {
    (void)editMode;
    if (!init) Init();
    if (!mat) return;
    sharedMat = std::move(mat);
    // The name is read through sharedMat because mat has just been moved from.
    styleMaterial = sharedMat->name;
    SetObj();
}

void SetVehicleStyle::SetColor(Color color, MaterialPtr colorMat, bool editMode) {
    (void)editMode;
    if (!init) Init();
    if (!colorMat) return;
    sharedMat = std::move(colorMat);
    // The tint is written into the passed material itself, so anything else using that material
    // changes colour too.
    sharedMat->SetColor(kColorProperty, color);
    styleMaterial = sharedMat->name;
    SetObj();
}

MeshRenderer* SetVehicleStyle::KasaMesh() {
    // The flag marks the search as done even when it found nothing; a null pointer alone could not
    // tell the two apart.
    if (!kasaLooked_) {
        kasaLooked_ = true;
        if (Transform* kasa = ChildSearch::FindDeep(transform(), kBodyName)) kasaMesh_ = kasa->GetComponent<MeshRenderer>();
    }
    return kasaMesh_.get();
}
