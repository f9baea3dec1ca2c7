/*
 * Builds a Bullet box from the size times the given scale. BuildShape() also stores that scaled
 * size, which volume() reads, so a new size shows in the volume only after BuildShape() runs
 * again.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

void BoxCollider::setSize(Vector3 s) {
    size_ = s;
    ShapeChanged();
}

void BoxCollider::setCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(Vector3 scale) {
    scaled_ = Vector3::Scale(size_, scale);
    Vector3 h = scaled_ * 0.5f;
    auto shape = std::make_unique<btBoxShape>(btVector3(std::max(h.x, 1e-3f), std::max(h.y, 1e-3f), std::max(h.z, 1e-3f)));
    // Keep the margin inside thin boxes (barrier planks, trigger slabs).
    float thinnest = std::min({h.x, h.y, h.z});
    // A half extent of 0.02 gets margin 0.01.
    if (thinnest < 0.04f) shape->setMargin(std::max(thinnest * 0.5f, 1e-3f));
    return shape;
}

float BoxCollider::volume() const { return scaled_.x * scaled_.y * scaled_.z; }
