#pragma once
#include <map>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "engine/render/RenderTexture.h"

class Camera;
class Renderer;

/// A real-time mirror image on a flat surface (wet road, water, polished floor). Placed on an
/// object with a renderer; whenever a camera is about to draw that renderer, the scene is drawn
/// once more from the camera mirrored in the surface's plane into a square texture, which the
/// surface's materials read as "_ReflectionTex" with "_ProjMatrix" (shader "Rally/Reflective").
/// The surface should sit on layer 4 ("Water"), which the mirror render leaves out.
class PlanarRealtimeReflection : public Behaviour {
public:
    bool m_DisablePixelLights = true;
    int m_TextureResolution = 1024;  // pixels, width and height
    float m_clipPlaneOffset = 0.07f;  // m along the normal
    float m_finalClipPlaneOffset = 0;
    bool m_NormalsFromMesh = false;
    bool m_BaseClipOffsetFromMesh = false;
    bool m_BaseClipOffsetFromMeshInverted = false;
    Vector3 m_calculatedNormal;
    uint32_t m_ReflectLayers = LayerMask::Everything;

    /// A reflection is being drawn (no surface starts another one meanwhile).
    static bool insideRendering() { return s_InsideRendering; }

    /// The reflection image (null until the first render).
    const RenderTexturePtr& reflectionTexture() const { return m_ReflectionTexture; }
    /// Hidden reflection cameras alive (one per viewing camera).
    int reflectionCameraCount() const { return static_cast<int>(m_ReflectionCameras.size()); }
    /// The reflection camera of a viewing camera (null when it has none).
    Camera* ReflectionCameraFor(const Camera& viewer) const;

    /// The engine's notice that `cam` is about to draw this object's renderer.
    void OnWillRenderObject(Camera& cam);

    /// The reflection about the plane (n, d) with n . x + d = 0 (n of unit length).
    static Matrix4x4 CalculateReflectionMatrix(Vector4 plane);
    /// `projection` with its near plane replaced by `clipPlane` (in camera space).
    static Matrix4x4 CalculateObliqueMatrix(const Matrix4x4& projection, Vector4 clipPlane);
    /// The plane through `pos` with normal `normal`, in the camera space of `worldToCamera`.
    static Vector4 CameraSpacePlane(const Matrix4x4& worldToCamera, Vector3 pos, Vector3 normal, float sideSign,
                                    float clipOffset);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Entry {
        Ref<Camera> viewer;
        Ref<Camera> reflection;
    };
    void CreateObjects(Camera& viewer, Camera*& reflectionCamera);
    void CopyCameraSettings(const Camera& src, Camera& dest) const;
    void DropDeadCameras();

    Ref<Renderer> renderer_;
    std::map<int, Entry> m_ReflectionCameras;  // by the viewing camera's instance id
    RenderTexturePtr m_ReflectionTexture;
    int m_OldReflectionTextureSize = 0;
    static inline bool s_InsideRendering = false;
};
