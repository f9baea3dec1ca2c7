/*
 * Keeps a body's settings as plain fields and pushes them to the Bullet body through PhysicsWorld
 * while registered, so setters also work before the body is enabled. Forces and velocities go
 * straight to Bullet, after non-finite input has been logged and dropped. Bullet's body origin is
 * the centre of mass, so poses are converted with com_ on the way out. Kinematic bodies ignore
 * forces and velocities; MovePosition and MoveRotation store a target for them, but teleport a
 * dynamic body at once.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (registered_) PhysicsWorld::Get().RemoveBody(this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(this); }

void Rigidbody::OnDisable() { PhysicsWorld::Get().RemoveBody(this); }

// Returns false after logging, so callers can refuse the value in one condition. It comes first in
// those conditions, which means bad input is reported even when the body would have ignored the
// call.
bool Rigidbody::Finite(Vector3 v, const char* what, const std::source_location& where) const {
    if (v.isFinite()) return true;
    Log::Error(std::string("Rigidbody: rejected a non-finite ") + what + " on '" +
               (gameObject() ? gameObject()->name() : std::string("?")) + "' from " + where.function_name() + " (" +
               where.file_name() + ":" + std::to_string(where.line()) + ")");
    return false;
}

void Rigidbody::setMass(float kg) {
    // False just for NaN, which std::max below would let through because its comparison with NaN
    // fails.
    if (!(kg == kg)) return;
    // Bullet treats zero mass as immovable, so 0 or a negative mass becomes 0.0001 and the body
    // stays dynamic.
    mass_ = std::max(kg, 1e-4f);
    if (registered_) PhysicsWorld::Get().RebuildBody(this);
}

void Rigidbody::setDrag(float d) {
    drag_ = std::max(d, 0.0f);
    if (registered_) PhysicsWorld::Get().ApplyBodySettings(this);
}

void Rigidbody::setAngularDrag(float d) {
    angularDrag_ = std::max(d, 0.0f);
    if (registered_) PhysicsWorld::Get().ApplyBodySettings(this);
}

void Rigidbody::setUseGravity(bool g) {
    useGravity_ = g;
    if (registered_) PhysicsWorld::Get().ApplyBodySettings(this);
}

void Rigidbody::setKinematic(bool k) {
    if (k == isKinematic_) return;
    if (!registered_) {
        isKinematic_ = k;
        return;
    }
    // Bullet needs the body out of the world to change its kind; the pairs are made anew.
    Vector3 v = velocity(), w = angularVelocity();
    PhysicsWorld& world = PhysicsWorld::Get();
    world.RemoveBody(this);
    isKinematic_ = k;
    world.AddBody(this);
    // A body turned dynamic takes back the velocities read before its removal; one turned
    // kinematic starts with none.
    if (!k) {
        body_->setLinearVelocity(ToBt(v));
        body_->setAngularVelocity(ToBt(w));
    } else {
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
    }
}

void Rigidbody::setFreezeRotation(bool f) {
    freezeRotation_ = f;
    if (registered_) {
        PhysicsWorld::Get().ApplyBodySettings(this);
        // Ends a spin already under way; setAngularVelocity refuses new ones while the flag is
        // set.
        if (f) body_->setAngularVelocity(btVector3(0, 0, 0));
    }
}

void Rigidbody::setSleepThreshold(float speed) {
    // Written as a comparison so that NaN, like a negative speed, ends up as 0.
    sleepThreshold_ = speed > 0.0f ? speed : 0.0f;
    if (registered_) PhysicsWorld::Get().ApplyBodySettings(this);
}

bool Rigidbody::IsSleeping() const { return body_ && registered_ && body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() {
    // The true forces activation, which also restarts Bullet's deactivation timer.
    if (body_ && registered_ && !isKinematic_) body_->activate(true);
}

Vector3 Rigidbody::velocity() const { return body_ ? FromBt(body_->getLinearVelocity()) : Vector3::zero(); }

void Rigidbody::setVelocity(Vector3 v, std::source_location where) {
    if (!Finite(v, "velocity", where) || !body_ || isKinematic_) return;
    body_->setLinearVelocity(ToBt(v));
    // Setting zero does not wake the body, so code that stops it every frame lets it stay asleep.
    if (v != Vector3::zero()) WakeUp();
}

Vector3 Rigidbody::angularVelocity() const { return body_ ? FromBt(body_->getAngularVelocity()) : Vector3::zero(); }

void Rigidbody::setAngularVelocity(Vector3 w, std::source_location where) {
    if (!Finite(w, "angular velocity", where) || !body_ || isKinematic_ || freezeRotation_) return;
    float m = w.magnitude();
    // Scales the whole vector to keep the spin axis: with a limit of 7, a speed of 14 is
    // multiplied by 0.5.
    if (m > maxAngularVelocity_ && m > 0.0f) w = w * (maxAngularVelocity_ / m);
    body_->setAngularVelocity(ToBt(w));
    if (w != Vector3::zero()) WakeUp();
}

void Rigidbody::setCenterOfMass(Vector3 c, std::source_location where) {
    if (!Finite(c, "centre of mass", where)) return;
    com_ = c;
    comExplicit_ = true;
    if (registered_) PhysicsWorld::Get().RebuildBody(this);
}

void Rigidbody::ResetCenterOfMass() {
    // Unregistered, com_ keeps its last value, as nothing is recomputed until a rebuild.
    comExplicit_ = false;
    if (registered_) PhysicsWorld::Get().RebuildBody(this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (body_ && registered_) return FromBt(body_->getWorldTransform().getOrigin());
    return transform()->position() + transform()->rotation() * com_;
}

void Rigidbody::setInertiaTensor(Vector3 i, std::source_location where) {
    if (!Finite(i, "inertia tensor", where)) return;
    // The floor on each axis keeps the inverse inertia finite.
    inertia_ = {std::max(i.x, 1e-6f), std::max(i.y, 1e-6f), std::max(i.z, 1e-6f)};
    inertiaExplicit_ = true;
    if (registered_) PhysicsWorld::Get().ApplyBodySettings(this);
}

void Rigidbody::ResetInertiaTensor() {
    inertiaExplicit_ = false;
    // Needs the full rebuild, unlike the setter, because the inertia has to be derived again.
    if (registered_) PhysicsWorld::Get().RebuildBody(this);
}

Vector3 Rigidbody::position() const {
    if (!body_ || !registered_) return transform()->position();
    const btTransform& t = body_->getWorldTransform();
    // Undoes the centre of mass offset: with no rotation, a Bullet origin of (0, 3, 0) and com_ of
    // (0, 1, 0) give (0, 2, 0).
    return FromBt(t.getOrigin()) - rotation() * com_;
}

Quaternion Rigidbody::rotation() const {
    if (!body_ || !registered_) return transform()->rotation();
    btQuaternion q = body_->getWorldTransform().getRotation();
    return {q.x(), q.y(), q.z(), q.w()};
}

void Rigidbody::Teleport(Vector3 position, const Quaternion& rotation, std::source_location where) {
    if (!Finite(position, "teleport position", where)) return;
    if (!rotation.isFinite()) {
        // Passes an infinite vector purely to get the rejection logged, since Finite takes no
        // quaternion.
        Finite(Vector3(Math::Infinity, 0, 0), "teleport rotation", where);
        return;
    }
    // A pending kinematic target would otherwise outlive the jump and pull the body away again.
    hasMoveTarget_ = false;
    // The transform is written first because PlaceBody takes the pose from the object.
    transform()->SetPositionAndRotation(position, rotation);
    if (registered_) {
        PhysicsWorld::Get().PlaceBody(this, true);
        syncedVersion_ = transform()->version();
    }
}

void Rigidbody::MovePosition(Vector3 position, std::source_location where) {
    if (!Finite(position, "MovePosition target", where)) return;
    if (!isKinematic_) {
        Teleport(position, rotation(), where);
        return;
    }
    // The first move call fills the half it was not given from the transform; a later MoveRotation
    // then keeps this position, and the reverse, so both can be combined in either order.
    if (!hasMoveTarget_) moveTargetRot_ = transform()->rotation();
    moveTargetPos_ = position;
    hasMoveTarget_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& rot, std::source_location where) {
    if (!rot.isFinite()) {
        Finite(Vector3(Math::Infinity, 0, 0), "MoveRotation target", where);
        return;
    }
    if (!isKinematic_) {
        Teleport(position(), rot, where);
        return;
    }
    if (!hasMoveTarget_) moveTargetPos_ = transform()->position();
    moveTargetRot_ = rot.normalized();
    hasMoveTarget_ = true;
}

// Expresses each mode as a force held for one fixed step. With mass 2 and a step of 0.02, a
// VelocityChange of 3 becomes 3 * (2 / 0.02) = 300, and 300 * 0.02 / 2 gives back 3.
Vector3 Rigidbody::ToForce(Vector3 f, ForceMode mode) const {
    const float dt = Time::fixedDeltaTime();
    switch (mode) {
        case ForceMode::Force: return f;
        case ForceMode::Acceleration: return f * mass_;
        case ForceMode::Impulse: return f / dt;
        case ForceMode::VelocityChange: return f * (mass_ / dt);
    }
    return f;
}

Vector3 Rigidbody::ToTorque(Vector3 t, ForceMode mode) const {
    const float dt = Time::fixedDeltaTime();
    if (mode == ForceMode::Force) return t;
    if (mode == ForceMode::Impulse) return t / dt;
    // Acceleration-like modes: world inertia times the angular acceleration.
    Quaternion r = rotation();
    Vector3 local = Quaternion::Inverse(r) * t;
    // inertia_ is a diagonal along the body's axes, so the vector is scaled in local space and
    // turned back. Unrotated, inertia (2, 1, 1) and acceleration (3, 0, 0) give torque (6, 0, 0).
    Vector3 torque = r * Vector3::Scale(local, inertia_);
    return mode == ForceMode::Acceleration ? torque : torque / dt;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode, std::source_location where) {
    // A force given while unregistered is dropped, not kept for later.
    if (!Finite(force, "force", where) || !body_ || !registered_ || isKinematic_) return;
    body_->applyCentralForce(ToBt(ToForce(force, mode)));
    if (force != Vector3::zero()) WakeUp();
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode, std::source_location where) {
    AddForce(rotation() * force, mode, where);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode, std::source_location where) {
    if (!Finite(force, "force", where) || !Finite(position, "force position", where)) return;
    if (!body_ || !registered_ || isKinematic_) return;
    Vector3 f = ToForce(force, mode);
    Vector3 arm = position - worldCenterOfMass();
    body_->applyCentralForce(ToBt(f));
    // The arm is crossed with the converted force, so mass and step are already accounted for and
    // ToTorque must not be applied as well.
    body_->applyTorque(ToBt(Vector3::Cross(arm, f)));
    if (force != Vector3::zero()) WakeUp();
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode, std::source_location where) {
    if (!Finite(torque, "torque", where) || !body_ || !registered_ || isKinematic_) return;
    body_->applyTorque(ToBt(ToTorque(torque, mode)));
    if (torque != Vector3::zero()) WakeUp();
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode, std::source_location where) {
    AddTorque(rotation() * torque, mode, where);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    if (!body_ || !registered_) return Vector3::zero();
    // Adds the spin's share, angular velocity crossed with the arm from the centre of mass; at the
    // centre itself that share is zero.
    return velocity() + Vector3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

// Just the point is local; the returned velocity is in world axes.
Vector3 Rigidbody::GetRelativePointVelocity(Vector3 localPoint) const {
    return GetPointVelocity(transform()->TransformPoint(localPoint));
}
