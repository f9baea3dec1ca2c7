/*
 * Turns the shared button state, tilt and the driving assist into the pedal, steering and
 * handbrake values of one car. Each update first runs InputStep, which ramps the driver's own
 * values, mixes in the assist and clamps the result, and then BehaviourStep, which derives
 * reversing and the stop lights from this frame's pedals. SetInputControl chooses between tilt and
 * buttons through static flags in InputManager, so the choice is shared and not kept per car.
 */
#include "vehicles/controls/Inputs.h"

#include "engine/core/Time.h"
#include "race/GameManager.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/controls/DeviceInput.h"
#include "vehicles/controls/InputManager.h"

namespace CarModules {

float Inputs::SteeringSensitivity() const {
    GameManager* gm = GameManager::Instance;
    if (!gm) return 0.5f;
    const float f = (car && car->isArena) ? 0.65f : 0.5f;
    // The floor keeps steering alive at a very low setting: an option of 0.1 gives 0.05, raised to
    // 0.1.
    return Math::Max(0.1f, f * gm->options.steeringSens);
}

float Inputs::TiltSensitivity() const {
    GameManager* gm = GameManager::Instance;
    if (!gm) return 4.0f;
    return Math::Max(1.0f, 4.0f * gm->options.tiltSens);
}

void Inputs::SetEnabled(bool enable) {
    CarModule::SetEnabled(enable);
    if (!enable) Clear();
}

void Inputs::Initialize(VehicleController* car_) {
    CarModule::Initialize(car_);
    LowPassFilterFactor = AccelerometerUpdateInterval;
    // Without a game manager (development drives, tests) the keyboard drives without auto throttle.
    SetInputControl(GameManager::Instance ? GameManager::Instance->options.ctrl : Control::Manual);
}

void Inputs::SetInputControl(Control control) {
    inputControl = control;
    // Tilt and throttle are separate switches: TiltAuto sets both, TiltManual only tilt, SemiAuto
    // only the throttle and Manual neither.
    InputManager::TiltActive = control == Control::TiltAuto || control == Control::TiltManual;
    InputManager::AutoThrottle = control == Control::SemiAuto || control == Control::TiltAuto;
    DeviceInput::SetGyroEnabled(InputManager::TiltActive);
    DeviceInput::SetSleepTimeout(InputManager::TiltActive ? 120 : -1);
}

Vector3 Inputs::LowPassFilterAccelerometer() {
    lowPassValue += (DeviceInput::Acceleration() - lowPassValue) * Math::Clamp01(LowPassFilterFactor);
    return lowPassValue;
}

void Inputs::Update(float deltaTime) {
    if (!car) return;
    InputStep(deltaTime);
    BehaviourStep(deltaTime);
}

void Inputs::InputStep(float deltaTime) {
    // A replay keeps the input values as they stand; BehaviourStep still runs on them.
    if (car->playMode == PlayMode::Replaying) return;
    const BrakingAssist& assist = car->brakingAssist;
    if (Enabled) {
        BrakePressed = InputManager::BrakePressed() || (assist.Enabled && assist.BrakeInput > 0.05f);
        AccelRaw = InputManager::AccelRaw();
        // The brake here includes the assist's, so assisted braking also releases the throttle, as
        // does a gear change.
        GasPressed = InputManager::GasPressed() && !car->engine.IsShifting && !BrakePressed;
        if (GasPressed) {
            // At 3 per second full throttle takes a third of a second; release at 5 per second
            // takes 0.2 s.
            UserAccelInput = Math::MoveTowards(UserAccelInput, 1.0f, 3.0f * deltaTime);
        } else {
            UserAccelInput = Math::MoveTowards(UserAccelInput, 0.0f, 5.0f * deltaTime);
            if (Math::Abs(UserAccelInput) < inputThreshold) UserAccelInput = 0;
        }
        if (InputManager::BrakePressed()) {
            AccelInput = 0;
            UserBrakeInput = Math::MoveTowards(UserBrakeInput, 1.0f, 2.0f * deltaTime);
        } else {
            UserBrakeInput = Math::MoveTowards(UserBrakeInput, 0.0f, 5.0f * deltaTime);
            if (Math::Abs(UserBrakeInput) < inputThreshold) UserBrakeInput = 0;
        }
    }

    if (InputManager::TiltActive) {
        if (!DeviceInput::GyroEnabled()) DeviceInput::SetGyroEnabled(true);
        const float x = Math::Clamp(DeviceInput::Acceleration().x, -1.0f, 1.0f);
        // A fixed frame time: the same tilt steers the same at any frame rate.
        const float s = x * TiltSensitivity() * 100.0f * tiltFrameTime;
        SteerRaw = Math::Abs(s) <= 0.08f ? 0.0f : Math::Sign(s);
        // Tilt is taken directly, without a ramp, and may pass 1 until the clamp below.
        UserSteeringInput = s;
    } else {
        if (DeviceInput::GyroEnabled()) DeviceInput::SetGyroEnabled(false);
        SteerRaw = InputManager::SteeringRaw();
        UserSteeringInput =
            Math::MoveTowards(UserSteeringInput, SteerRaw, steeringResponse * deltaTime * SteeringSensitivity());
    }
    // Tests SteerRaw as well, because a ramp that has just begun is also below the threshold and
    // would be reset to zero every frame.
    if (SteerRaw == 0 && Math::Abs(UserSteeringInput) < inputThreshold) UserSteeringInput = 0;

    if (assist.Enabled) {
        const bool forward = !car->MovingReverseDir();
        // Going forward, the assist can only lower the throttle and raise the brake: throttle 1
        // with assist 0.4 gives 0.4, brake 0.2 with assist 0.6 gives 0.6. At 0.05 or less its
        // value is ignored.
        AccelInput = (forward && assist.AccelInput > 0.05f) ? Math::Min(UserAccelInput, assist.AccelInput) : UserAccelInput;
        BrakeInput = (forward && assist.BrakeInput > 0.05f) ? Math::Max(UserBrakeInput, assist.BrakeInput) : UserBrakeInput;
        const float u = UserSteeringInput;
        if (InputManager::TiltActive) {
            // Under tilt the assist adds to every tilt, small ones included, instead of replacing them.
            SteeringInput = u + Math::Min(1.0f, Math::Abs(u)) * assist.SteeringInput;
        } else {
            SteeringInput = Math::Abs(u) <= BrakingAssist::steeringThreshold ? assist.SteeringInput : u + assist.SteeringInput;
        }
    } else {
        if (Enabled) {
            AccelInput = UserAccelInput;
            BrakeInput = UserBrakeInput;
            // Replaces the value set from the buttons with one taken from the ramp, so the brake
            // counts as pressed slightly after the touch and for up to about 0.19 s after release.
            BrakePressed = UserBrakeInput > 0.05f;
        } else {
            AccelInput = BrakeInput = 0;
            BrakePressed = false;
        }
        SteeringInput = UserSteeringInput;
    }
    AccelInput = Math::Clamp01(AccelInput);
    BrakeInput = Math::Clamp01(BrakeInput);
    SteeringInput = Math::Clamp(SteeringInput, -1.0f, 1.0f);

    if (car->isArena) {
        // In an arena the skid alone works the handbrake: a total of 30 gives full efficiency, and
        // above 15 it is active. The button and HandbrakeStep are passed over.
        HandbrakeEfficiency = Math::Clamp01(car->drift.SkidTotal / 30.0f);
        HandbrakeActive = HandbrakePressed = HandbrakeEfficiency > 0.5f;
        return;
    }
    HandbrakeStep(deltaTime);
}

void Inputs::HandbrakeStep(float deltaTime) {
    Transform* target = car->wpTracker.Target.get();
    // Without a route target only the skid can ask for the handbrake.
    const float angleDemand =
        target ? Math::InverseLerp(0.0f, startHandbrakeAngle, Vector3::Angle(target->forward(), car->TravelDirection()))
               : 0.0f;
    const float demand = Math::Max(angleDemand, car->drift.GetCurrentSkidOn(50.0f));
    bool applied;
    if (InputManager::HandbrakePressed() || (demand > 0.55f && car->SpeedFactor() > 0.1f)) {
        HandbrakePressed = true;
        handbrakeTimeout = 0;
        applied = true;
    } else {
        HandbrakePressed = false;
        const float now = Time::timeSinceLevelLoad();
        // True only in the first frame after release, because the previous state is updated
        // further down. The deadline is thus set once and holds the brake on for
        // HandbrakeDuration.
        if (_prevHandbrakeState) handbrakeTimeout = now + HandbrakeDuration;
        applied = handbrakeTimeout > 0 && handbrakeTimeout > now;
    }
    HandbrakeActive = applied;
    _prevHandbrakeState = HandbrakePressed;
    // handbrakeVelo carries the rate of change between frames; the smoothing time is 0.35 s when
    // applying and HandbrakeDuration when letting go.
    HandbrakeEfficiency = Math::Clamp01(Math::SmoothDamp(HandbrakeEfficiency, applied ? 1.0f : 0.0f, handbrakeVelo,
                                                           applied ? 0.35f : HandbrakeDuration, deltaTime));
}

void Inputs::BehaviourStep(float deltaTime) {
    const bool backwards = car->MovingReverseDir();
    // A car already rolling backwards reverses at once; a slow or standing one must hold the brake
    // for more than 0.3 s, so an ordinary stop does not turn into reversing.
    if (BrakePressed && (car->Speed() < velocityLockThreshold || backwards) && !IsReversing) {
        if (backwards) {
            IsReversing = true;
        } else {
            reverseTimer += deltaTime;
            if (reverseTimer > 0.3f) IsReversing = true;
        }
    } else {
        reverseTimer = 0;
    }
    // Runs last so that gas or a released brake cancels reversing even if it was set just above.
    if (GasPressed || !BrakePressed) IsReversing = false;
    FwdBraking = BrakePressed && !backwards;
    ReverseBraking = backwards && GasPressed;
    StopLightsActive = car->Speed() > 1.0f && (ReverseBraking || FwdBraking);
}

void Inputs::Clear() {
    // Empties the flags shared by all cars and leaves interaction on, even when called because
    // this module was disabled.
    InputManager::Clear(true);
    UserAccelInput = UserBrakeInput = UserSteeringInput = HandbrakeEfficiency = handbrakeTimeout = 0;
    HandbrakePressed = HandbrakeActive = false;
    AccelRaw = SteerRaw = AccelInput = BrakeInput = SteeringInput = 0;
    GasPressed = BrakePressed = StopLightsActive = false;
}

}  // namespace CarModules
