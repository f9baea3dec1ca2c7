#pragma once
#include "engine/core/Behaviour.h"
#include "foundation/ReplayData.h"
#include "foundation/ReplayState.h"
#include "foundation/Snapshot.h"

/// Plays a recorded run back on a car, stepped by the car's racer slot.
class ObjectReplayer : public Behaviour {
public:
    ReplayData replayData;
    ReplayState state = ReplayState::Initialize;
    bool isGhost = false;
    bool isPlayer = false;
    float myTime = 0;
    int replayInd = 0;
    bool replayReady = false;

    /// Takes a deep copy of the run (a second call before Clear keeps the first), then Prepare().
    void Prepare(const ReplayData& m_replayData);
    /// Rewinds to the first sample and puts the car there; state Ready.
    void Prepare();
    void Reposition();
    void StartPlayback();
    void Pause();
    void Abort();
    /// Drops the run (the next Prepare takes a new one).
    void Clear();
    void _FixedUpdate();
    bool takesStepCallbacks() const override { return false; }  // stepped by the slot

protected:
    void OnEnable() override;
    void OnDisable() override;
};
