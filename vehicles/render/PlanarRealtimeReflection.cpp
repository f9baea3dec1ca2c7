/*
 * Renders a mirrored view for each camera about to draw the surface and hands it to the surface's
 * materials. The renderer's callback leads to OnWillRenderObject, which works out the plane, gets
 * a texture and a hidden camera from CreateObjects, renders through mirrored view and oblique
 * projection matrices, then publishes texture and matrix. The hidden cameras are kept per viewer,
 * while the texture is shared by all viewers of the surface and redrawn for each. A static flag
 * common to all surfaces stops one reflection from starting another.
 */
#include "vehicles/render/PlanarRealtimeReflection.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSettings.h"

namespace {
constexpr int kWaterLayer = 4;  // the reflecting surfaces themselves: never drawn in a reflection

float SignOf(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

// Resets the static flag however the render ends.
struct InsideGuard {
    bool& flag;
    explicit InsideGuard(bool& f) : flag(f) { flag = true; }
    ~InsideGuard() { flag = false; }
};
}  // namespace

void PlanarRealtimeReflection::OnEnable() {
    renderer_ = GetComponent<Renderer>();
    // The callback captures this, so OnDisable has to remove it before the component goes away.
    if (Renderer* r = renderer_.get()) r->AddWillRender(this, [this](Camera& cam) { OnWillRenderObject(cam); });
}

void PlanarRealtimeReflection::OnDisable() {
    if (Renderer* r = renderer_.get()) r->RemoveWillRender(this);
    m_ReflectionTexture.reset();
    // A size of 0 matches no valid resolution, so the next render builds a new texture.
    m_OldReflectionTextureSize = 0;
    for (auto& [id, e] : m_ReflectionCameras)
        if (Camera* c = e.reflection.get()) Object::Destroy(c->gameObject());
    m_ReflectionCameras.clear();
}

Camera* PlanarRealtimeReflection::ReflectionCameraFor(const Camera& viewer) const {
    auto it = m_ReflectionCameras.find(viewer.GetInstanceID());
    return it == m_ReflectionCameras.end() ? nullptr : it->second.reflection.get();
}

void PlanarRealtimeReflection::OnWillRenderObject(Camera& cam) {
    Renderer* rend = renderer_.get();
    if (!isActiveAndEnabled() || !rend || !rend->sharedMaterial() || !rend->enabled()) return;
    if (!Camera::current()) return;
    Transform* t = transform();
    const Vector3 scale = t->lossyScale();
    // The check also protects the divisions by scale further down.
    if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f) return;  // a flat-scaled surface mirrors nothing

    MeshFilter* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->sharedMesh().get() : nullptr;
    const bool hasNormal = mesh && !mesh->normals.empty();
    const bool hasVertex = mesh && !mesh->vertices.empty();
    // The first vertex's normal stands for the whole surface, which therefore has to be flat.
    if (m_NormalsFromMesh && hasNormal) m_calculatedNormal = t->TransformDirection(mesh->normals[0]).normalized();
    // Distance from the object's origin to its first vertex, used to shift the plane when the mesh
    // does not lie at the origin. With an offset of 0.07 and a distance of 0.5, the result is
    // 0.57, or -0.43 when inverted.
    const float d = hasVertex ? Vector3::Distance(t->position(), t->TransformPoint(mesh->vertices[0])) : 0.0f;
    if (m_BaseClipOffsetFromMesh && hasVertex) m_finalClipPlaneOffset = m_clipPlaneOffset + d;
    else if (m_BaseClipOffsetFromMeshInverted && hasVertex) m_finalClipPlaneOffset = m_clipPlaneOffset - d;
    else m_finalClipPlaneOffset = m_clipPlaneOffset;

    // Rendering the hidden camera can reach another reflecting surface and call back into this
    // method; without this return the renders would nest.
    if (s_InsideRendering) return;
    InsideGuard inside(s_InsideRendering);
    DropDeadCameras();

    Camera* reflectionCamera = nullptr;
    CreateObjects(cam, reflectionCamera);
    if (!reflectionCamera) return;

    const Vector3 pos = t->position();
    const Vector3 normal = (m_NormalsFromMesh && hasNormal) ? m_calculatedNormal : t->up();
    // The light count is global, so it is saved here and put back at the end; otherwise the
    // viewer's own drawing would lose its pixel lights.
    const int oldPixelLights = RenderSettings::pixelLightCount;
    if (m_DisablePixelLights) RenderSettings::pixelLightCount = 0;

    CopyCameraSettings(cam, *reflectionCamera);
    // For an upward normal, a surface at height 2 and an offset of 0.07, planeD is -2.07. A viewer
    // at height 5 is then mirrored to 2 * 2.07 - 5 = -0.86.
    const float planeD = -Vector3::Dot(normal, pos) - m_finalClipPlaneOffset;
    const Matrix4x4 reflection = CalculateReflectionMatrix({normal.x, normal.y, normal.z, planeD});
    const Vector3 oldPos = cam.transform()->position();
    const Vector3 newPos = reflection.MultiplyPoint(oldPos);
    // World points are mirrored first and then seen through the viewer's own camera, so the image
    // lines up with the viewer's screen.
    const Matrix4x4 view = cam.worldToCameraMatrix() * reflection;
    reflectionCamera->setWorldToCameraMatrix(view);

    // The surface becomes the near plane, which keeps things beneath it, between the mirrored
    // camera and the surface, out of the image.
    const Vector4 clipPlane = CameraSpacePlane(view, pos, normal, 1.0f, m_finalClipPlaneOffset);
    reflectionCamera->setProjectionMatrix(CalculateObliqueMatrix(cam.projectionMatrix(), clipPlane));
    reflectionCamera->cullingMask = m_ReflectLayers & ~(1u << kWaterLayer);
    reflectionCamera->setTargetTexture(m_ReflectionTexture);

    // The mirror flips the winding; the camera stands at the mirrored point for culling.
    reflectionCamera->invertCulling = true;
    Transform* rt = reflectionCamera->transform();
    const Vector3 euler = cam.transform()->eulerAngles();
    rt->SetPositionAndRotation(newPos, Quaternion::Euler(0, euler.y, euler.z));
    reflectionCamera->Render();
    rt->setPosition(oldPos);
    reflectionCamera->invertCulling = false;

    static const int reflTexId = Shader::PropertyToID("_ReflectionTex");
    static const int projId = Shader::PropertyToID("_ProjMatrix");
    // Maps clip coordinates from -1..1 to texture coordinates 0..1: -1 becomes 0 and 1 becomes 1.
    Matrix4x4 bias = Matrix4x4::TRS({0.5f, 0.5f, 0.5f}, Quaternion::identity(), {0.5f, 0.5f, 0.5f});
    // Cancels the object's scale, so a scale of 2 is multiplied by 0.5 and only rotation and
    // position remain.
    const Matrix4x4 localToWorld =
        t->localToWorldMatrix() * Matrix4x4::Scale({1.0f / scale.x, 1.0f / scale.y, 1.0f / scale.z});
    const Matrix4x4 proj = bias * cam.projectionMatrix() * cam.worldToCameraMatrix() * localToWorld;
    // These are shared materials, so other objects using them see the new values too. The values
    // belong to the viewer about to draw and are replaced for the next one.
    for (const MaterialPtr& m : rend->sharedMaterials()) {
        if (!m) continue;
        if (m->HasProperty(reflTexId)) m->SetTexture(reflTexId, m_ReflectionTexture);
        m->SetMatrix(projId, proj);
    }
    if (m_DisablePixelLights) RenderSettings::pixelLightCount = oldPixelLights;
}

void PlanarRealtimeReflection::CreateObjects(Camera& viewer, Camera*& reflectionCamera) {
    // Zero or negative resolutions fall back to one pixel, as a texture needs a positive size.
    const int res = m_TextureResolution > 0 ? m_TextureResolution : 1;
    if (!m_ReflectionTexture || m_OldReflectionTextureSize != res) {
        m_ReflectionTexture = std::make_shared<RenderTexture>(res, res, 16, RenderTextureFormat::Default);
        m_ReflectionTexture->name = "__SurfaceReflection" + std::to_string(GetInstanceID());
        m_OldReflectionTextureSize = res;
    }
    auto it = m_ReflectionCameras.find(viewer.GetInstanceID());
    if (it != m_ReflectionCameras.end() && it->second.reflection) {
        reflectionCamera = it->second.reflection.get();
        return;
    }
    GameObject* go = GameObject::Create("Surface Refl Camera id" + std::to_string(GetInstanceID()) + " for " +
                                        std::to_string(viewer.GetInstanceID()));
    go->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
    reflectionCamera = go->AddComponent<Camera>();
    reflectionCamera->setEnabled(false);  // draws only when asked
    // Storing the viewer beside its camera lets DropDeadCameras notice when the viewer is gone.
    m_ReflectionCameras[viewer.GetInstanceID()] = Entry{&viewer, reflectionCamera};
}

// An entry goes as soon as either camera is dead; a surviving reflection camera is destroyed with
// it. The iterator advances by ++ or by the result of erase, because erasing invalidates the old
// one.
void PlanarRealtimeReflection::DropDeadCameras() {
    for (auto it = m_ReflectionCameras.begin(); it != m_ReflectionCameras.end();) {
        if (it->second.viewer && it->second.reflection) {
            ++it;
            continue;
        }
        if (Camera* c = it->second.reflection.get()) Object::Destroy(c->gameObject());
        it = m_ReflectionCameras.erase(it);
    }
}

// Repeated for each render so that changes to the viewer carry over. Matrices, culling mask and
// target texture are set by the caller afterwards.
void PlanarRealtimeReflection::CopyCameraSettings(const Camera& src, Camera& dest) const {
    dest.clearFlags = src.clearFlags;
    dest.backgroundColor = src.backgroundColor;
    dest.farClipPlane = src.farClipPlane;
    dest.nearClipPlane = src.nearClipPlane;
    dest.orthographic = src.orthographic;
    dest.fieldOfView = src.fieldOfView;
    dest.setAspect(src.aspect());
    dest.orthographicSize = src.orthographicSize;
    dest.layerCullDistances = src.layerCullDistances;
}

// Builds I - 2nnᵀ with the translation -2dn, which is a true reflection only for a unit normal.
Matrix4x4 PlanarRealtimeReflection::CalculateReflectionMatrix(Vector4 p) {
    Matrix4x4 r;
    r(0, 0) = 1 - 2 * p.x * p.x;
    r(0, 1) = -2 * p.x * p.y;
    r(0, 2) = -2 * p.x * p.z;
    r(0, 3) = -2 * p.w * p.x;
    r(1, 0) = -2 * p.y * p.x;
    r(1, 1) = 1 - 2 * p.y * p.y;
    r(1, 2) = -2 * p.y * p.z;
    r(1, 3) = -2 * p.w * p.y;
    r(2, 0) = -2 * p.z * p.x;
    r(2, 1) = -2 * p.z * p.y;
    r(2, 2) = 1 - 2 * p.z * p.z;
    r(2, 3) = -2 * p.w * p.z;
    r(3, 0) = r(3, 1) = r(3, 2) = 0;
    r(3, 3) = 1;
    return r;
}

Vector4 PlanarRealtimeReflection::CameraSpacePlane(const Matrix4x4& worldToCamera, Vector3 pos, Vector3 normal,
                                                   float sideSign, float clipOffset) {
    const Vector3 offsetPos = pos + normal * clipOffset;
    const Vector3 cpos = worldToCamera.MultiplyPoint(offsetPos);
    // The normal is transformed as a direction, without translation. A sideSign of -1 would turn
    // the kept side around.
    const Vector3 cnormal = worldToCamera.MultiplyVector(normal).normalized() * sideSign;
    return {cnormal.x, cnormal.y, cnormal.z, -Vector3::Dot(cpos, cnormal)};
}

Matrix4x4 PlanarRealtimeReflection::CalculateObliqueMatrix(const Matrix4x4& projection, Vector4 c) {
    // q is the camera-space corner of the far plane towards which the clip plane's normal leans;
    // its clip w is 1.
    const Vector4 q = projection.inverse() * Vector4(SignOf(c.x), SignOf(c.y), 1.0f, 1.0f);
    const float dot = c.x * q.x + c.y * q.y + c.z * q.z + c.w * q.w;
    // Scaling the plane so that its product with q is 2 makes the new depth at q equal 2 - 1 = 1,
    // the far limit. Points on the clip plane get 0 - w, the near limit. Only the third row
    // changes, so screen positions stay the same.
    const float k = 2.0f / dot;
    const Vector4 cs{c.x * k, c.y * k, c.z * k, c.w * k};
    Matrix4x4 m = projection;
    m(2, 0) = cs.x - m(3, 0);
    m(2, 1) = cs.y - m(3, 1);
    m(2, 2) = cs.z - m(3, 2);
    m(2, 3) = cs.w - m(3, 3);
    return m;
}
