#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "vehicles/wheels/WheelAxle.h"

class Rigidbody;
class Transform;
class Wheel;

/// Two stabilising forces per physics step: anti-roll (pushes the more extended wheel of each
/// axle down and the more compressed one up) and a drift assist that turns the car's travel
/// toward its heading. Stepped by the racer slot, not by the engine.
class CarAntiRollBar : public Behaviour {
public:
    bool AntiRollEnabled = true;
    bool DriftAssistEnabled = true;
    float frontIntensity = 1;
    float backIntensity = 1;
    std::vector<Ref<Wheel>> wheels;  // front left, front right, rear left, rear right
    Ref<Rigidbody> rb;
    WheelAxle frontAxle, rearAxle;
    Ref<Transform> trans;
    float antiRollFront = 3000;
    float antiRollRear = 3000;
    float intensity = 0.3f;
    /// Rest the drift assist while the car moves backwards (it shakes the car sideways there).
    bool skipDriftAssistReversing = true;

    /// One physics step.
    void _FixedUpdate();
    /// Angle from v1 to v2 about n, degrees, -180..180.
    static float AngleSigned(Vector3 v1, Vector3 v2, Vector3 n);
    /// Drift-assist force along the car's right axis, N: the slide angle (capped at 90°) times
    /// the mass (full from 1 m/s forward speed) times intensity.
    static float DriftAssistForce(Vector3 velocity, Vector3 forward, Vector3 up, float mass, float forwardSpeed,
                                  float intensity);
    /// Signed anti-roll force for one wheel, N (positive pushes along the wheel's up axis).
    float AntiRollForce(const Wheel& wheel) const;
    /// Builds the axles and finds the body (also done at the first frame).
    void Build();

protected:
    void Start() override { Build(); }

private:
    bool built_ = false;
};
