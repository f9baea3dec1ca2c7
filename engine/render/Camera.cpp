/*
 * Converts points between world, viewport and screen space for a camera and keeps track of the
 * cameras alive. The constructor enters each camera in one shared list and the destructor takes it
 * out; main, allCameras and ForLayer search that list afresh on each call. The conversions go
 * through the pixel rect, view matrix and projection matrix, which are worked out on demand, so a
 * moved transform or resized target shows at once unless a matrix or aspect was set by hand.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

std::vector<Camera*>& Camera::registry() {
    static std::vector<Camera*> list;
    return list;
}

Camera::Camera() { registry().push_back(this); }

Camera::~Camera() {
    std::erase(registry(), this);
    // Without this, current() could hand out a destroyed camera.
    if (current_ == this) current_ = nullptr;
}

Rect Camera::pixelRect() const {
    float w = target_ ? static_cast<float>(target_->width()) : static_cast<float>(RenderSystem::width());
    float h = target_ ? static_cast<float>(target_->height()) : static_cast<float>(RenderSystem::height());
    // Clamping the edges instead of the size cuts off what hangs outside the target: x 0.5 with
    // width 0.8 on 1000 pixels runs from 500 to 1000, a width of 500.
    float x0 = Math::Clamp01(rect.x), y0 = Math::Clamp01(rect.y);
    float x1 = Math::Clamp01(rect.x + rect.width), y1 = Math::Clamp01(rect.y + rect.height);
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }

float Camera::aspect() const {
    // Zero or less counts as not set. A rect without height yields 1 instead of a division by
    // zero.
    if (aspect_ > 0.0f) return aspect_;
    Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    if (hasView_) return view_;
    Transform* t = transform();
    Vector3 p = t ? t->position() : Vector3::zero();
    Quaternion q = t ? t->rotation() : Quaternion::identity();
    // Inverse of the rigid pose, then flip z so the camera looks down -z as GL expects.
    Matrix4x4 inv = Matrix4x4::Rotate(Quaternion::Inverse(q)) * Matrix4x4::Translate(-p);
    return Matrix4x4::Scale({1, 1, -1}) * inv;
}

Matrix4x4 Camera::projectionMatrix() const {
    if (hasProj_) return proj_;
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 p) const {
    Matrix4x4 v = worldToCameraMatrix();
    Vector4 c = v * Vector4(p, 1.0f);
    Vector4 clip = projectionMatrix() * c;
    // A point in the plane of a perspective camera has w near 0; the tiny divisor avoids dividing
    // by zero.
    float w = Math::Abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -c.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const { return ViewportToScreenPoint(WorldToViewportPoint(p)); }

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    // Two camera-space points on the pixel's ray (near and far plane), then the one at depth v.z.
    Matrix4x4 invP = projectionMatrix().inverse();
    auto unproject = [&](float ndcZ) {
        Vector4 c = invP * Vector4(v.x * 2.0f - 1.0f, v.y * 2.0f - 1.0f, ndcZ, 1.0f);
        return Vector3(c.x, c.y, c.z) / c.w;
    };
    // With near 0.3, far 1000 and v.z 10, the points lie at z -0.3 and -1000, so t is (-10 + 0.3)
    // / -999.7, about 0.0097.
    Vector3 p0 = unproject(-1.0f), p1 = unproject(1.0f);
    float dz = p1.z - p0.z;
    float t = Math::Abs(dz) > 1e-12f ? (-v.z - p0.z) / dz : 0.0f;
    Vector3 cam = p0 + (p1 - p0) * t;
    return cameraToWorldMatrix().MultiplyPoint3x4(cam);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

void Camera::Render() { RenderSystem::RenderCamera(*this); }

Camera* Camera::main() {
    // The list is in creation order, so among several matches the oldest camera wins, whatever its
    // depth.
    for (Camera* c : registry())
        if (c->gameObject() && c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

Camera* Camera::ForLayer(int layer) {
    // Shifting by a negative count or by 32 and more is undefined, so the range is checked first.
    if (layer < 0 || layer > 31) return nullptr;
    const uint32_t bit = 1u << layer;
    if (Camera* m = main(); m && (m->cullingMask & bit)) return m;
    for (Camera* c : allCameras())
        if (c->cullingMask & bit) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : registry())
        if (c->gameObject() && c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}
