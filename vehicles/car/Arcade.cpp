/*
 * Animates the car body by rotating two pivots: one pitches with throttle and braking, the other
 * jitters with speed and sliding. Each Update derives targets from the controller's inputs and
 * motion, then eases the pivots towards them. OnValidate finds the pivots, and a missing one is
 * simply skipped.
 */
#include "vehicles/car/Arcade.h"

#include "engine/core/Random.h"
#include "foundation/ChildSearch.h"
#include "foundation/Easing.h"
#include "vehicles/car/CarParts.h"
#include "vehicles/car/VehicleController.h"

using KelLib::Utils::Easing;

namespace CarModules {

void Arcade::Update(float deltaTime) {
    if (!Enabled || !car) {
        Clear();
        return;
    }
    const Inputs& in = car->inputs;
    const bool moving = car->Speed() > 2.0f && car->GroundedWheels() > 1;
    const float ss = suspensionStrength;
    Transform* sp = suspensionPivot.get();
    if (sp && moving) {
        if (in.GasPressed) {
            // A fresh press starts at the full -ss, then relaxes towards half of that while the
            // throttle is held.
            if (!gasWasPressed) {
                gasWasPressed = true;
                tempX = -ss;
            }
            suspensionX = tempX;
            tempX = Easing::InSine(tempX, -0.5f * ss, deltaTime * 5.0f);
        } else if (in.FwdBraking) {
            // Braking adds up over successive updates until the clamp below stops it at 1.2 times
            // the strength.
            suspensionX += ss;
            gasWasPressed = false;
        } else if (in.ReverseBraking) {
            suspensionX -= ss;
            gasWasPressed = false;
        } else {
            gasWasPressed = false;
            suspensionX = in.IsReversing ? suspensionX + ss : 0.0f;
        }
        suspensionX -= in.HandbrakeEfficiency * ss;
    } else {
        gasWasPressed = false;
        suspensionX = 0;
    }
    suspensionX = Math::Clamp(suspensionX, -1.2f * ss, 1.2f * ss);
    // Closes only about 2% of the gap per 0.02 s, so jumps in the target show as a slow lean.
    pivotX = Math::Lerp(pivotX, suspensionX, deltaTime);
    if (sp) sp->setLocalRotation(Quaternion::Euler(pivotX, 0, 0));

    const float a = moving ? Math::Max(car->SpeedFactor(), Math::Abs(car->drift.SlideAmount)) : 0.0f;
    // Reversing halves the jitter: an amount of 0.8 becomes 0.4, limiting the roll target to 1.6
    // degrees before the strength factor.
    const float c = Math::Clamp(car->MovingReverseDir() ? a * 0.5f : a, 0.001f, 1.0f);
    const float x = Random::Range(-3.0f, 3.0f);
    const float z = Random::Range(-4.0f, 4.0f);
    const float r = Random::Range(2.0f, 7.0f);
    const float rate = (c + r) * deltaTime;
    p2z = Math::LerpAngle(p2z, Math::Clamp(c * z, -4.0f, 4.0f), rate);
    p2x = Math::LerpAngle(p2x, Math::Clamp(c * x, -3.0f, 3.0f), rate);
    if (Transform* rp = roughnessPivot.get())
        rp->setLocalRotation(Quaternion::Euler(p2x * rougnessStrengh, 0, p2z * rougnessStrengh));
}

void Arcade::Clear() {
    tempX = suspensionX = pivotX = 0;
    gasWasPressed = false;
    if (Transform* sp = suspensionPivot.get()) sp->setLocalRotation(Quaternion::identity());
}

void Arcade::OnValidate(VehicleController* car_) {
    CarModule::OnValidate(car_);
    if (!car) return;
    // Only empty pivots are searched for, so an assigned one is kept.
    if (!suspensionPivot) suspensionPivot = ChildSearch::FindDeep(car->transform(), CarParts::SuspensionPivot);
    if (!roughnessPivot) roughnessPivot = ChildSearch::FindDeep(car->transform(), CarParts::RoughnessPivot);
}

}  // namespace CarModules
