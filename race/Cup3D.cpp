/*
 * Renders the cup through a child camera into a texture shared by several widgets, and keeps those
 * widgets' visibility in step with this object. Start makes the links and OnDestroy removes them,
 * while SetCup only touches the material and the active state.
 */
#include "race/Cup3D.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/TextureImage.h"

void Cup3D::Start() {
    Camera* cam = gameObject()->GetComponentInChildren<Camera>(true);
    if (!cam) return;
    cam->Render();
    rt_ = std::make_shared<RenderTexture>(kTextureSize, kTextureSize, 16, RenderTextureFormat::ARGB32);
    rt_->Create();
    cam->setTargetTexture(rt_);
    cam_ = cam;
    // A widget that is inactive in the hierarchy at this moment is not given the texture.
    for (auto& t : textures)
        if (t && t->gameObject()->activeInHierarchy()) t->setMainTexture(rt_);
}

void Cup3D::OnEnable() { ShowTextures(true); }

void Cup3D::OnDisable() { ShowTextures(false); }

void Cup3D::ShowTextures(bool show) {
    for (auto& t : textures)
        if (t) t->gameObject()->SetActive(show);
}

void Cup3D::OnDestroy() {
    if (cam_ && cam_->targetTexture() == rt_) cam_->setTargetTexture(nullptr);
    for (auto& t : textures)
        if (t && t->mainTexture() == rt_) t->setMainTexture(nullptr);
    if (rt_) rt_->Release();
    rt_.reset();
}

void Cup3D::SetCup(CupType cup) {
    auto* r = gameObject()->GetComponentInChildren<MeshRenderer>(true);
    const bool known = cup == CupType::Gold || cup == CupType::Silver || cup == CupType::Bronz;
    // Deactivating does not end the call: the material is still reset to white, so no earlier tint
    // remains on it.
    if (!known) gameObject()->SetActive(false);
    if (!r || !r->sharedMaterial()) return;
    const Color c = !known ? Color::white()
                           : cup == CupType::Gold ? gold : (cup == CupType::Silver ? silver : bronz);
    // The material is shared, so everything else drawn with it takes this colour too.
    r->sharedMaterial()->setColor(c);
}
