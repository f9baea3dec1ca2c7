#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/Cubemap.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

/// The body styler of garage and race cars: puts a paint material on every renderer that shares
/// the body's material (the child "kasa") and the scene's reflection map on the paint and the
/// glass (the child "glass").
class SetVehicleStyle : public Behaviour {
public:
    static constexpr const char* kBodyName = "kasa";
    static constexpr const char* kGlassName = "glass";
    static constexpr const char* kCubemapProperty = "_Cubemap";
    static constexpr const char* kColorProperty = "_Color";

    /// Every renderer that shares the body material.
    std::vector<Ref<MeshRenderer>> sharedMeshes;
    /// The body material in use.
    MaterialPtr sharedMat;
    Ref<MeshRenderer> glassMesh;
    bool init = false;
    /// Name of the paint material last set ("" until one is).
    std::string styleMaterial;

    /// Puts `mat` on the body (editMode is not used). A null material changes nothing.
    void SetStyle(MaterialPtr mat, bool editMode);
    /// Tints `colorMat` ("_Color") and puts it on the body (editMode is not used).
    void SetColor(Color color, MaterialPtr colorMat, bool editMode);
    /// The renderer of the body "kasa", looked up once (null when the model has none).
    MeshRenderer* KasaMesh();
    /// The reflection of the scene: the menu's in the menu, the current track's in a race, else none.
    static CubemapPtr FindCubemap();

private:
    void Init();
    void SetObj();

    Ref<MeshRenderer> kasaMesh_;
    bool kasaLooked_ = false;
};
