#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

class Camera;
class MeshRenderer;

namespace KelLib::CameraModule::InterlacedRendering {

enum class RenderingQuality : int32_t { Normal = 0, High = 1, Ultra = 2 };

/// Renders the world at half the screen's width: the 3D camera draws into a half-width target
/// (the particle camera into a smaller one) and the final camera shows both stretched over its
/// full-screen quad through the frame-buffer material of the chosen quality. Placed on the
/// scene's camera objects; works while enabled.
class CameraRenderingManager : public Behaviour {
public:
    RenderingQuality quality = RenderingQuality::High;
    TexturePtr rampTex;  // colour ramp of the Ultra material
    bool ingame = false;  // the scene has a motion-blur material to feed
    Ref<Camera> camera3D;
    Ref<Camera> cameraFX;  // optional
    Ref<Camera> cameraFinal;
    MaterialPtr frameBufferNormal, frameBufferHigh, frameBufferUltra;
    MaterialPtr motionBlur;  // optional
    RenderTextureFormat mainTexFormat = RenderTextureFormat::ARGB32;
    RenderTextureFormat particleTexFormat = RenderTextureFormat::ARGB32;
    uint8_t particleTexDivide = 4;  // 0 counts as 1
    RenderTexturePtr mainTexture, particleTexture;
    Ref<MeshRenderer> finalCameraFrameBuffer;

    bool Ready() const { return ready_; }
    void setReady(bool r) { ready_ = r; }

    /// Sets the quality and applies its material.
    void ChangeQuality(int q);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ApplyQuality();

    int _ColorTex = 0, _ColorTexDistorted = 0, _ParticleFx = 0, _ScanlineTex = 0, _RampTex = 0;
    bool ready_ = false;
};

}  // namespace KelLib::CameraModule::InterlacedRendering
