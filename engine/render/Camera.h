#pragma once
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/render/RenderTexture.h"

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

/// Draws the objects of its culling mask from its transform, looking down +z. Cameras render
/// every frame in order of `depth` (lower first) into the screen or their target texture.
///
/// Screen points are in pixels with the origin at the bottom left; viewport points run 0..1
/// over the camera's rect; the z of a screen or viewport point is the distance in metres in
/// front of the camera.
class Camera final : public Behaviour {
public:
    Camera();
    ~Camera() override;

    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    /// Half the vertical size of the view in metres (orthographic cameras).
    float orthographicSize = 5.0f;
    uint32_t cullingMask = LayerMask::Everything;
    /// Per-layer maximum drawing distance in metres; 0 means the far plane.
    std::array<float, 32> layerCullDistances{};
    /// Measure cull distances from the camera position (true) or along the view direction.
    bool layerCullSpherical = true;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    /// Order of drawing; lower first.
    float depth = 0.0f;
    /// Part of the target drawn into, in viewport units (0..1).
    Rect rect{0, 0, 1, 1};
    /// Draw with clockwise front faces (mirror renders).
    bool invertCulling = false;

    /// Null draws to the screen.
    const RenderTexturePtr& targetTexture() const { return target_; }
    void setTargetTexture(RenderTexturePtr t) { target_ = std::move(t); }

    /// Width over height: the pixel rect's unless set.
    float aspect() const;
    void setAspect(float a) { aspect_ = a; }
    void ResetAspect() { aspect_ = 0.0f; }

    /// The rect in pixels of the target (screen or texture).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    /// World to camera space (camera space looks down -z, as GL does). Set to override.
    Matrix4x4 worldToCameraMatrix() const;
    void setWorldToCameraMatrix(const Matrix4x4& m) { view_ = m; hasView_ = true; }
    void ResetWorldToCameraMatrix() { hasView_ = false; }
    /// GL clip-space projection. Set to override.
    Matrix4x4 projectionMatrix() const;
    void setProjectionMatrix(const Matrix4x4& m) { proj_ = m; hasProj_ = true; }
    void ResetProjectionMatrix() { hasProj_ = false; }
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }

    Vector3 WorldToScreenPoint(Vector3 p) const;
    Vector3 WorldToViewportPoint(Vector3 p) const;
    Vector3 ViewportToWorldPoint(Vector3 v) const;
    Vector3 ScreenToWorldPoint(Vector3 s) const;
    Vector3 ScreenToViewportPoint(Vector3 s) const;
    Vector3 ViewportToScreenPoint(Vector3 v) const;

    /// Draws this camera now (cameras that are disabled draw only this way).
    void Render();

    /// The first enabled camera tagged "MainCamera" (null when none).
    static Camera* main();
    /// The camera drawing right now (inside Render), else null.
    static Camera* current() { return current_; }
    /// The camera that draws objects of `layer`: the main camera when its mask has the layer,
    /// else the first by depth whose mask has it (null when none does).
    static Camera* ForLayer(int layer);
    /// Enabled cameras of active objects, sorted by depth (stable).
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

private:
    friend class RenderSystem;
    static std::vector<Camera*>& registry();
    static inline Camera* current_ = nullptr;
    RenderTexturePtr target_;
    float aspect_ = 0.0f;
    bool hasView_ = false, hasProj_ = false;
    Matrix4x4 view_, proj_;
};
