/*
 * Connects a collider's life cycle and setters to PhysicsWorld, which owns the registration state
 * and fills shape_, object_ and attached_.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

Collider::Collider() = default;

Collider::~Collider() {
    if (registered_) PhysicsWorld::Get().RemoveCollider(this);
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(this); }

void Collider::OnDisable() { PhysicsWorld::Get().RemoveCollider(this); }

void Collider::ShapeChanged() {
    if (registered_) PhysicsWorld::Get().RefreshCollider(this);
}

void Collider::setTrigger(bool t) {
    if (t == isTrigger_) return;
    isTrigger_ = t;
    // Triggers and solids are attached differently, so the collider has to be detached and
    // attached again.
    ShapeChanged();
}

void Collider::setFriction(float f) {
    friction_ = f < 0 ? 0 : f;
    // A collider in a body's compound has no object_; ContactAdded reads its value from the
    // collider instead.
    if (object_) object_->setFriction(friction_);
}

void Collider::setBounciness(float b) {
    bounciness_ = b < 0 ? 0 : (b > 1 ? 1 : b);
    if (object_) object_->setRestitution(bounciness_);
}

Bounds Collider::bounds() const {
    Bounds out;
    if (!registered_ || !shape_) return out;
    btVector3 mn, mx;
    if (object_) {
        object_->getCollisionShape()->getAabb(object_->getWorldTransform(), mn, mx);
    } else if (attached_ && childIndex_ >= 0) {
        // Child transforms are relative to the body's centre of mass, which is the origin of the
        // body's world transform.
        btTransform world = attached_->body_->getWorldTransform() *
                            attached_->compound_->getChildTransform(childIndex_);
        shape_->getAabb(world, mn, mx);
    } else {
        return out;
    }
    out.SetMinMax({mn.x(), mn.y(), mn.z()}, {mx.x(), mx.y(), mx.z()});
    return out;
}
