/*
 * Supplies the parts of a wheel's physics step, which pass data through shared fields. `Bind`
 * caches the body, the controller and the ray direction; `CastRay` stores the hit from which
 * `Suspension` gets the spring force and the visual's place, and `FrictionAndDrive` the tyre
 * forces. A step must therefore cast the ray first and set `deltaTime` before `Suspension`, which
 * uses it to spin and steer the visual.
 */
#include "vehicles/wheels/RaycastWheel.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/car/VehicleController.h"

void RaycastWheel::Bind() {
    Rigidbody* body = GetComponentInParent<Rigidbody>();
    rb = body;
    rbTransform = body ? body->transform() : nullptr;
    car = GetComponentInParent<VehicleController>();
    // Later tilting of the car does not change this direction until the next `Bind`.
    downwards = transform()->TransformDirection(Vector3::down());
    // The visual's present place becomes its rest position, so binding again after it has moved
    // shifts that rest position.
    if (Transform* v = visual.get()) visualOrgPos = v->localPosition();
}

void RaycastWheel::CastRay() {
    Transform* self = transform();
    rayLength = suspensionDistance + radius + rayOriginOffset;
    ray.origin = self->position() + self->up() * rayOriginOffset;
    ray.direction = downwards;
    IsGrounded = Physics::Raycast(ray.origin, downwards, hit, rayLength, raycastLayers);
}

void RaycastWheel::Suspension(Rigidbody& body, float steerGain) {
    Transform* self = transform();
    Transform* vis = visual.get();
    if (IsGrounded) {
        // Runs from 0 at the ray's full length towards 1 as the ground nears its origin. With the
        // default sizes the ray is 1.46 m long, so a hit at 1.36 m gives about 0.068, or some 4110
        // N of spring force.
        compressionDistance = 1.0f - hit.distance / rayLength;
        const Vector3 p = body.GetPointVelocity(hit.point);
        const Vector3 up = self->up();
        const Vector3 bodyRight = rbTransform ? rbTransform->right() : self->right();
        const Vector3 force = -downwards * (compressionDistance * stiffness) - Vector3::Project(p, up) * damper +
                              self->right() * Vector3::Dot(p, bodyRight);
        body.AddForceAtPosition(force, hit.point);
        if (vis) vis->setPosition(self->position() + downwards * (hit.distance - radius - rayOriginOffset));
    } else {
        compressionDistance = 1.0f;
        if (vis) vis->setLocalPosition(visualOrgPos + downwards * suspensionDistance);
    }
    if (steerable) self->setLocalRotation(Quaternion::Euler(0, steerAngle, self->localEulerAngles().z));
    if (vis) {
        const VehicleController* c = car.get();
        const bool reverse = c && c->MovingReverseDir();
        if (locked) spinAngle = 0;
        else spinAngle = Math::Repeat(spinAngle + RPM * 6.0f * deltaTime * (reverse ? -1.0f : 1.0f), 360.0f);
        if (steerable) visualSteer = Math::Lerp(visualSteer, steerGain * steerAngle, 8.0f * deltaTime);
        else visualSteer = steerAngle = 0;
        vis->setLocalRotation(Quaternion::AngleAxis(visualSteer, Vector3::up()) *
                              Quaternion::AngleAxis(spinAngle, Vector3::right()));
    }
}

RaycastWheel::ContactForces RaycastWheel::ComputeContactForces(Vector3 velocity, Vector3 f, Vector3 r, Vector3 u,
                                                               Vector3 normal, float mass) const {
    // The cosine weakens friction as the surface tilts away from the wheel's up axis; at 60
    // degrees half is left.
    const float c = Math::Cos(Vector3::Angle(normal, u) * Math::Deg2Rad);
    const float a = Vector3::Dot(velocity, f);
    const float s = Vector3::Dot(velocity, r);
    const Vector3 lateral = r * (-_sidewaysGrip * c * mass * s);
    const Vector3 G = f * (-_forwardGrip * c * mass * a);
    const Vector3 rolling = G * rollingFriction;
    const float g = G.magnitude();
    // Braking may use only what rolling friction leaves of `G`, so together they never exceed it:
    // with `g` at 100 and a rolling share of 0.1, the cap is 90. The test on `g` avoids a division
    // by zero at standstill.
    const Vector3 braking = g > 0 ? G / g * Math::Min(brakeTorque / radius, (1.0f - rollingFriction) * g) : Vector3::zero();
    return {lateral + rolling + braking, f * (motorTorque / radius * _forwardGrip)};
}

void RaycastWheel::FrictionAndDrive(Rigidbody& body, bool skipWhenZero) {
    Velocity = body.GetPointVelocity(hit.point);
    if (!IsGrounded) return;
    Transform* self = transform();
    const ContactForces forces =
        ComputeContactForces(Velocity, self->forward(), self->right(), self->up(), hit.normal, body.mass());
    // Both act at the contact point: one call.
    const Vector3 total = forces.friction + forces.drive;
    if (!skipWhenZero || total.sqrMagnitude() > 0) body.AddForceAtPosition(total, hit.point);
}
