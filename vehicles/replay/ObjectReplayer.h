#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/ReplayData.h"
#include "foundation/ReplayState.h"
#include "foundation/Snapshot.h"

class Rigidbody;
class VehicleController;

/// Plays a recorded run back on a car, stepped by the car's racer slot (the licence ghost by the
/// level manager): each step the replay clock moves one physics step forward (or back, while
/// rewinding) and the car takes the blend of the two samples around it. While enabled it
/// follows the replay state broadcast on the event hub. Disabling drops the run (a run shared
/// with a licence course is only let go, never emptied) and clears the replayer.
class ObjectReplayer : public Behaviour {
public:
    ReplayData replayData;
    ReplayState state = ReplayState::Initialize;
    bool isGhost = false;   // tag "Ghost": only the pose is applied
    bool isPlayer = false;  // tag "Player": raises the end of the run and the car-refresh event
    float myTime = 0;       // replay clock, s, on the time base of the run
    int replayInd = 0;      // end of the sample pair (forward) or its start (backward)
    bool canReplay = false;
    bool canRewind = false;
    Snapshot earlierSnapshot, laterSnapshot;
    float earlierTime = 0, laterTime = 0;
    Snapshot interpolatedSnapshot;
    Snapshot lastSnapshot;  // the sample applied last
    bool replayReady = false;

    /// Takes a deep copy of the run (a second call before Clear keeps the first), then Prepare().
    void Prepare(const ReplayData& m_replayData);
    /// Rewinds to the first sample and puts the car there; state Ready.
    void Prepare();
    /// Puts the car on the run's first sample (nothing for an empty run).
    void Reposition();
    /// Plays from where it is (from the start after an abort or the end).
    void StartPlayback();
    /// Freezes the car while playing, rewinding or fast-forwarding.
    void Pause();
    /// Plays backwards (from playing, paused or finished).
    void PrepareRWD();
    /// Plays forwards with velocities and pedals zeroed (unless finished).
    void PrepareFFWD();
    void Abort() { state = ReplayState::Aborted; }
    /// Drops the run (the next Prepare takes a new one).
    void Clear();
    /// One physics step of playback.
    void _FixedUpdate();
    /// One forward playback step.
    void FFWD();
    /// Sample a blended towards b by t (clamped 0..1); a ghost keeps the pose only.
    Snapshot LerpSnapshots(const Snapshot& a, const Snapshot& b, float t) const;
    /// The run's samples and times (null when it has none).
    const std::vector<Snapshot>* snapshots() const { return replayData.snapshots.get(); }
    const std::vector<float>* times() const { return replayData.times.get(); }
    bool takesStepCallbacks() const override { return false; }  // stepped by the slot

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Rigidbody> rigid_;               // the player's car only
    Ref<VehicleController> controller_;  // the player's car only
    /// Samples usable by playback: both lists present, the shorter one's length.
    size_t Count() const;
    void OnReplayStateChanged(ReplayState broadcast);
    void Playback(float dt);
    void RWD(float dt);
    bool TryFindNextSnapshot();
    bool TryFindEarlierSnapshot();
    void ApplySnapshot(const Snapshot& snapshot);
    void ResetLastSnapshot();
    void ReleasePause();
    static void StillPedals(Snapshot& s);
};
