/*
 * Builds the off-screen targets on enable, points the 3D and particle cameras at them, and binds
 * those targets to the material on the final camera's quad. ApplyQuality reads the textures back
 * from the cameras, so it has to follow the target setup. Disabling detaches and releases the
 * targets; the next enable creates new ones.
 */
#include "vehicles/camera/CameraRenderingManager.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"

namespace KelLib::CameraModule::InterlacedRendering {

void CameraRenderingManager::OnEnable() {
    ready_ = false;
    _ColorTex = Shader::PropertyToID("_MainTex_A");
    _ColorTexDistorted = Shader::PropertyToID("_MainTex");
    _ParticleFx = Shader::PropertyToID("_ParticleTex");
    _ScanlineTex = Shader::PropertyToID("_ScanlineTex");
    _RampTex = Shader::PropertyToID("_RampTex");
    Camera* final = cameraFinal.get();
    if (final) finalCameraFrameBuffer = final->gameObject()->GetComponentInChildren<MeshRenderer>(true);

    Camera* cam3D = camera3D.get();
    if (!cam3D) return;  // nothing to render into
    const float W = static_cast<float>(RenderSystem::width()), H = static_cast<float>(RenderSystem::height());
    const float w = W * 0.5f;
    // The width is halved, so doubling the ratio restores the screen's own aspect: at 1920x1080,
    // 960 / 1080 * 2 is about 1.78. The image is squeezed in the target and regains its
    // proportions when stretched over the quad.
    const float aspect = w / H * 2.0f;
    cam3D->setAspect(aspect);
    mainTexture = std::make_shared<RenderTexture>(static_cast<int>(w), static_cast<int>(H), 16, mainTexFormat);
    mainTexture->name = "CameraRenderingMain";
    mainTexture->filterMode = FilterMode::Point;
    mainTexture->useMipMap = false;
    cam3D->setTargetTexture(mainTexture);
    if (ingame && motionBlur) motionBlur->SetTexture(_ColorTex, mainTexture);
    if (Camera* fx = cameraFX.get()) {
        const int divide = particleTexDivide == 0 ? 1 : particleTexDivide;
        const int pw = static_cast<int>(std::lround(w / static_cast<float>(divide)));
        // With the default divisor 4, a 1920x1080 screen gives a 240x270 particle target.
        const int ph = static_cast<int>(H) / divide;
        particleTexture = std::make_shared<RenderTexture>(pw, ph, 0, particleTexFormat);
        particleTexture->name = "CameraRenderingParticles";
        fx->setTargetTexture(particleTexture);
        fx->setAspect(aspect);
    }
    ready_ = true;
    ApplyQuality();
}

void CameraRenderingManager::ChangeQuality(int q) {
    quality = static_cast<RenderingQuality>(q);
    ApplyQuality();
}

void CameraRenderingManager::ApplyQuality() {
    MaterialPtr m;
    switch (quality) {
        case RenderingQuality::Normal: m = frameBufferNormal; break;
        case RenderingQuality::Ultra:
            m = frameBufferUltra;
            if (m && rampTex) m->SetTexture(_RampTex, rampTex);
            break;
        default: m = frameBufferHigh; break;
    }
    // A quality without a material falls back to Normal; if that is missing too, the quad keeps
    // its present material.
    if (!m && frameBufferNormal) m = frameBufferNormal;
    MeshRenderer* quad = finalCameraFrameBuffer.get();
    if (!m || !quad) return;
    quad->setSharedMaterial(m);
    m->SetTextureScale("_ScanlineTex", {static_cast<float>(RenderSystem::width()) * 0.25f, 1.0f});
    if (Camera* cam3D = camera3D.get()) m->SetTexture(_ColorTexDistorted, cam3D->targetTexture());
    if (Camera* fx = cameraFX.get()) m->SetTexture(_ParticleFx, fx->targetTexture());
}

void CameraRenderingManager::OnDisable() {
    // The cameras let go of their targets before these are released, so neither is left drawing
    // into a released texture.
    if (Camera* c = camera3D.get()) c->setTargetTexture(nullptr);
    if (Camera* c = cameraFX.get()) c->setTargetTexture(nullptr);
    if (mainTexture) mainTexture->Release();
    if (particleTexture) particleTexture->Release();
}

void CameraRenderingManager::OnDestroy() {
    mainTexture.reset();
    particleTexture.reset();
}

}  // namespace KelLib::CameraModule::InterlacedRendering
