#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/ReplayData.h"
#include "foundation/Snapshot.h"

class Rigidbody;
class VehicleController;

/// Records a car's run as pose samples at a fixed interval, stepped by the car's racer slot.
/// Disabling the component drops everything it holds.
class ObjectRecorder : public Behaviour {
public:
    float recordingInterval = 0.15f;
    bool isRecording = false;
    std::vector<Snapshot> snapshots;
    std::vector<float> times;
    float myTime = 0;
    bool canRecording = false;
    float recordingTimer = 0;
    bool isPlayer = false;
    ReplayData replayData;  // the run already handed over

    /// Starts a new recording (drops samples not handed over); at most one sample per interval s.
    void StartNewRecording(float interval);
    /// One physics step: records while enabled and started.
    void _FixedUpdate();
    /// Ends the recording; the samples are kept.
    void Stop();
    /// The same as Stop.
    void Pause() { Stop(); }
    /// Stops and restarts the clocks; the samples are kept.
    void Reset();
    /// Disables the component, which drops everything recorded.
    void StopAndClear();
    /// Hands the recorded run over (empty when nothing was recorded). The first call moves the
    /// run out and empties the recorder; later calls return the same run until disabled.
    ReplayData GetReplayData();
    /// True once a run with times has been handed over.
    bool replayDataCreated() const { return replayData.times && !replayData.times->empty(); }
    /// The current pose with zero velocities, no pedals and the current steering (0 for other
    /// cars than the player's).
    Snapshot LastSnapshot() const;
    /// Step length of the recording, s: the fixed step, or 0.02 during the engine's first frames.
    static float UnscaledDeltaTime();
    bool takesStepCallbacks() const override { return false; }  // stepped by the slot

protected:
    void OnDisable() override;

private:
    Ref<VehicleController> controller_;  // the player's car only
    Ref<Rigidbody> rigid_;                // the player's car only
    void Recording();
    Snapshot CopySnapshot() const;
    void ClearRecording();
};
