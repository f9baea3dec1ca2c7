#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "foundation/ReplayData.h"
#include "foundation/Snapshot.h"

/// Records a car's run as pose samples at a fixed interval, stepped by the car's racer slot.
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

    void StartNewRecording(float interval);
    void _FixedUpdate();
    void Stop();
    /// Disables the component, which drops everything recorded.
    void StopAndClear();
    /// Hands the recorded run over (empty when nothing was recorded).
    ReplayData GetReplayData();
    bool takesStepCallbacks() const override { return false; }  // stepped by the slot
};
