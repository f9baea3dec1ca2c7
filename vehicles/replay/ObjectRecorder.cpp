/*
 * Samples the car's motion at a fixed interval during physics steps and packs the samples into
 * replay data on request. StartNewRecording must run before _FixedUpdate records anything;
 * GetReplayData then hands over the run and empties the working lists. Stop and Reset keep the
 * samples, whereas disabling the component discards them along with the packed run.
 */
#include "vehicles/replay/ObjectRecorder.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "race/LevelManager.h"
#include "vehicles/car/VehicleController.h"

// The sample steps rest on single-precision sums of the step length (six steps of 0.02 stay
// below 0.12), which reassociating float maths would change.
#if defined(__FAST_MATH__)
#error "the recorder's timing needs IEEE float semantics: build without -ffast-math"
#endif

// The first two frames count as a fixed 0.02 s, whatever the configured step is.
float ObjectRecorder::UnscaledDeltaTime() { return Time::frameCount() <= 2 ? 0.02f : Time::fixedDeltaTime(); }

void ObjectRecorder::StartNewRecording(float interval) {
    canRecording = false;
    recordingInterval = interval;
    recordingTimer = 0;
    myTime = 0;
    snapshots = {};
    times = {};
    isPlayer = gameObject()->CompareTag("Player");
    // Only the player's car stores velocities and inputs.
    controller_ = isPlayer ? GetComponent<VehicleController>() : nullptr;
    rigid_ = isPlayer ? GetComponent<Rigidbody>() : nullptr;
    canRecording = true;
}

void ObjectRecorder::_FixedUpdate() {
    if (enabled() && canRecording) Recording();
}

void ObjectRecorder::Recording() {
    const float dt = UnscaledDeltaTime();
    myTime += dt;
    isRecording = true;
    // The timer is tested before the step is added. With interval 0.05 and steps of 0.02, the
    // first sample falls on the fourth step at time 0.08 and the next on the seventh at 0.14.
    if (recordingTimer >= recordingInterval) {
        recordingTimer = 0;
        snapshots.push_back(CopySnapshot());
        times.push_back(myTime);
    }
    recordingTimer += dt;
}

Snapshot ObjectRecorder::CopySnapshot() const {
    Snapshot s;
    const Transform* t = transform();
    s.position = t->position();
    s.rotation = t->rotation();
    // Both references are null for cars other than the player's, whose samples therefore keep the
    // default velocities and inputs.
    if (const Rigidbody* rb = rigid_.get()) {
        s.velocity = rb->velocity();
        s.angularVelocity = rb->angularVelocity();
    }
    if (const VehicleController* c = controller_.get()) {
        s.gasPressed = c->inputs.GasPressed;
        s.handbrakePressed = c->inputs.HandbrakePressed;
        s.footbrakePressed = c->inputs.BrakePressed;
        s.steering = c->inputs.SteeringInput;
    }
    const LevelManager* level = LevelManager::Instance;
    s.refreshed = isPlayer && level && level->Player && level->Player->Exists() && level->Player->isRefreshing;
    return s;
}

void ObjectRecorder::Stop() {
    isRecording = false;
    canRecording = false;
}

void ObjectRecorder::Reset() {
    recordingTimer = 0;
    canRecording = false;
    myTime = 0;
}

// Built from the car's present pose rather than from the stored samples; velocities and pedals
// keep their defaults.
Snapshot ObjectRecorder::LastSnapshot() const {
    Snapshot s;
    s.position = transform()->position();
    s.rotation = transform()->rotation();
    if (const VehicleController* c = controller_.get()) s.steering = c->inputs.SteeringInput;
    return s;
}

void ObjectRecorder::StopAndClear() { setEnabled(false); }

void ObjectRecorder::ClearRecording() {
    snapshots = {};
    times = {};
    recordingTimer = 0;
    canRecording = false;
    myTime = 0;
}

ReplayData ObjectRecorder::GetReplayData() {
    // The run is packed once and the same data is returned until the component is disabled.
    // Packing copies the lists before ClearRecording empties them, and recording then stays off
    // until StartNewRecording. With no samples, the result is empty.
    if (!replayData.times || replayData.times->empty()) {
        if (!times.empty())
            replayData = ReplayData(std::make_shared<std::vector<Snapshot>>(snapshots),
                                    std::make_shared<std::vector<float>>(times));
        ClearRecording();
    }
    return replayData;
}

void ObjectRecorder::OnDisable() {
    ClearRecording();
    // Dropping the packed run lets the next recording be packed; otherwise GetReplayData would
    // keep returning the old one.
    replayData = ReplayData();
    isRecording = false;
}
