#pragma once
#include "engine/core/Vector3.h"
#include "foundation/UserOptions.h"
#include "vehicles/car/CarModule.h"

namespace CarModules {

/// The driver's inputs: reads the shared input state (buttons, keyboard, gamepad) or the tilt,
/// smooths throttle, brake and steering, blends them with the driving assist and derives the
/// handbrake, reversing on the brake pedal and the brake lights (frame).
class Inputs : public CarModule {
public:
    float steeringResponse = 28;
    float startHandbrakeAngle = 75;
    float AccelRaw = 0;
    float SteerRaw = 0;
    float AccelInput = 0;
    float BrakeInput = 0;
    float SteeringInput = 0;
    bool GasPressed = false;
    bool BrakePressed = false;
    bool StopLightsActive = false;
    bool FwdBraking = false;
    bool ReverseBraking = false;
    bool HandbrakePressed = false;
    bool HandbrakeActive = false;
    float HandbrakeEfficiency = 0;
    float HandbrakeDuration = 1;
    Vector3 lowPassValue;
    float LowPassFilterFactor = 0;
    float handbrakeTimeout = 0;
    bool _prevHandbrakeState = false;
    float UserAccelInput = 0;
    float UserBrakeInput = 0;
    float UserSteeringInput = 0;
    Control inputControl = Control::Manual;
    float reverseTimer = 0;
    bool IsReversing = false;
    float handbrakeVelo = 0;

    static constexpr float AccelerometerUpdateInterval = 1.0f / 6.0f;
    static constexpr float inputThreshold = 0.05f;
    static constexpr float velocityLockThreshold = 1.0f;
    /// Tilt steering is scaled by this fixed frame time so it does not depend on the frame rate.
    static constexpr float tiltFrameTime = 1.0f / 60.0f;

    bool NoThrottle() const { return !GasPressed && !BrakePressed; }
    float SteeringSensitivity() const;
    float TiltSensitivity() const;

    void SetEnabled(bool enable) override;
    void Initialize(VehicleController* car) override;
    void Update(float deltaTime) override;
    void Clear() override;
    /// Applies a control scheme (tilt and automatic throttle flags, gyroscope, sleep time-out).
    void SetInputControl(Control control);
    /// Advances and returns the low-pass filtered accelerometer.
    Vector3 LowPassFilterAccelerometer();

private:
    void InputStep(float deltaTime);
    void HandbrakeStep(float deltaTime);
    void BehaviourStep(float deltaTime);
};

}  // namespace CarModules
