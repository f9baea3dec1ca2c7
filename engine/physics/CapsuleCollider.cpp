/*
 * Turns radius, height and axis into a Bullet capsule at the object's scale, keeping the scaled
 * sizes for volume(). The setters go through ShapeChanged, which rebuilds the shape while the
 * collider is registered.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::setDirection(int d) {
    direction_ = std::clamp(d, 0, 2);
    ShapeChanged();
}

void CapsuleCollider::setCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(Vector3 scale) {
    const int axis = std::clamp(direction_, 0, 2);
    const float along = scale[axis];
    const float across = axis == 0 ? std::max(scale.y, scale.z) : (axis == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y));
    scaledRadius_ = std::max(radius_ * across, 1e-3f);
    // The height cannot fall below the two hemispheres: radius 0.5 with height 0.5 gives height 1
    // and cylinder 0, a sphere.
    scaledHeight_ = std::max(height_ * along, 2.0f * scaledRadius_);
    const float cylinder = scaledHeight_ - 2.0f * scaledRadius_;
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(scaledRadius_, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(scaledRadius_, cylinder);
    return std::make_unique<btCapsuleShape>(scaledRadius_, cylinder);
}

float CapsuleCollider::volume() const {
    const float r = scaledRadius_;
    // Cylinder plus sphere; radius 0.5 and height 2 give 0.785 + 0.524 = 1.309.
    return 3.14159265f * r * r * (scaledHeight_ - 2.0f * r) + 4.18879f * r * r * r;
}
