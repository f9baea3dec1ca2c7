/*
 * Reads the body's velocity and the wheels' ground contacts and adds forces to the body at axle
 * midpoints and wheel positions. Build pairs the wheel list into axles by index, so the list must
 * be filled in its fixed order first, and Build must run again when the list changes. _FixedUpdate
 * then applies the drift assist and the anti-roll forces independently, each behind its own
 * switch.
 */
#include "vehicles/car/CarAntiRollBar.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/wheels/Wheel.h"

float CarAntiRollBar::AngleSigned(Vector3 v1, Vector3 v2, Vector3 n) {
    return Math::Atan2(Vector3::Dot(n, Vector3::Cross(v1, v2)), Vector3::Dot(v1, v2)) * Math::Rad2Deg;
}

// A 10° slide at 1200 kg, intensity 0.3 and at least 1 m/s forward gives 10 * 1200 * 0.3 = 3600 N.
// Below 1 m/s the force fades out with the forward speed.
float CarAntiRollBar::DriftAssistForce(Vector3 velocity, Vector3 forward, Vector3 up, float mass, float forwardSpeed,
                                       float intensity) {
    const float alpha = AngleSigned(velocity.normalized(), forward, up);
    return Math::Sign(alpha) * Math::Min(Math::Abs(alpha), 90.0f) * Math::Lerp(0.0f, mass, Math::Abs(forwardSpeed)) *
           intensity;
}

void CarAntiRollBar::Build() {
    // A list shorter than four leaves the missing places as empty references, which the force code
    // checks for.
    auto at = [this](size_t i) { return i < wheels.size() ? wheels[i] : Ref<Wheel>(); };
    frontAxle = WheelAxle{at(0), at(1), antiRollFront};
    rearAxle = WheelAxle{at(2), at(3), antiRollRear};
    rb = GetComponent<Rigidbody>();
    trans = transform();
    built_ = true;
}

void CarAntiRollBar::_FixedUpdate() {
    if (!built_) Build();
    Rigidbody* body = rb.get();
    if (!body) return;
    Transform* t = transform();
    if (DriftAssistEnabled) {
        const Vector3 v = body->velocity();
        const float forwardSpeed = t->InverseTransformDirection(v).z;
        // Backwards the heading is opposite to the travel: the assist would throw the car
        // from side to side, so it rests while the car reverses.
        if (forwardSpeed >= -0.1f || !skipDriftAssistReversing) {
            const float F = DriftAssistForce(v, t->forward(), t->up(), body->mass(), forwardSpeed, intensity);
            // A non-finite force would spoil the body's motion, so it is dropped along with zero.
            if (F != 0 && Math::IsFinite(F)) {
                const Vector3 r = t->right();
                Wheel* fl = frontAxle.LeftWheel.get();
                Wheel* fr = frontAxle.RightWheel.get();
                Wheel* rl = rearAxle.LeftWheel.get();
                Wheel* rr = rearAxle.RightWheel.get();
                if (frontIntensity > 0 && fl && fr)
                    body->AddForceAtPosition(r * (F * frontIntensity),
                                             (fl->transform()->position() + fr->transform()->position()) * 0.5f);
                if (backIntensity > 0 && rl && rr)
                    body->AddForceAtPosition(r * (F * backIntensity),
                                             (rl->transform()->position() + rr->transform()->position()) * 0.5f);
            }
        }
    }
    if (AntiRollEnabled) {
        // Copied in every step so that changes to the two strengths take effect without another
        // Build.
        frontAxle.AntiRollForce = antiRollFront;
        rearAxle.AntiRollForce = antiRollRear;
        for (auto& ref : wheels) {
            Wheel* w = ref.get();
            if (!w || !w->IsGrounded) continue;
            body->AddForceAtPosition(w->transform()->up() * AntiRollForce(*w), w->transform()->position());
        }
    }
}

// With strength 3000, left travel 0.75 and right travel 0.25, d is 1500: the left wheel gets -1500
// and the right wheel +1500. A wheel that belongs to neither axle gets 0.
float CarAntiRollBar::AntiRollForce(const Wheel& wheel) const {
    const bool front = frontAxle.LeftWheel.get() == &wheel || frontAxle.RightWheel.get() == &wheel;
    const WheelAxle& axle = front ? frontAxle : rearAxle;
    // Each wheel's travel comes from its own contact point.
    auto travel = [](const Wheel* w) {
        // A wheel off the ground counts as fully extended, so its grounded partner still gets a
        // force.
        if (!w || !w->IsGrounded) return 1.0f;
        const float y = w->transform()->InverseTransformPoint(w->hit.point).y;
        return (-y - w->radius) / w->suspensionDistance;
    };
    const float d = axle.AntiRollForce * (travel(axle.LeftWheel.get()) - travel(axle.RightWheel.get()));
    if (axle.LeftWheel.get() == &wheel) return -d;
    if (axle.RightWheel.get() == &wheel) return d;
    return 0.0f;
}
