/*
 * Keeps a sphere's settings, announces each change, and builds the Bullet shape from them.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

void SphereCollider::setRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void SphereCollider::setCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(Vector3 scale) {
    // The largest scale axis sets the size, since the shape stays round: radius 0.5 at scale (1,
    // 2, 3) gives 1.5.
    scaledRadius_ = std::max(radius_ * std::max({scale.x, scale.y, scale.z}), 1e-3f);
    return std::make_unique<btSphereShape>(scaledRadius_);
}

float SphereCollider::volume() const { return 4.18879f * scaledRadius_ * scaledRadius_ * scaledRadius_; }
