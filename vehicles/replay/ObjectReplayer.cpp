/*
 * Plays a recorded run on a car by moving a clock through the sample times and blending the two
 * samples around it. Prepare supplies the run and comes first; after that, state decides what each
 * _FixedUpdate does, and broadcasts or direct calls change it between steps. Playback and RWD move
 * the clock in opposite directions, fetch another sample pair when it leaves the current one, and
 * hand the blend to ApplySnapshot. That method keeps what it applied in lastSnapshot, which the
 * held states and the refresh check read.
 */
#include "vehicles/replay/ObjectReplayer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/Delegates.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/replay/ObjectRecorder.h"

namespace {
// Blend factor of a clock between two sample times; two samples at the same time give the
// later one (1 going forward), never a division by zero.
float Factor(float from, float clock, float to) {
    const float span = to - from;
    return span > 0 ? (clock - from) / span : 1.0f;
}
}  // namespace

// replayReady lets only the first run in; later calls just rewind the copy already held. Another
// run is accepted after Clear, which OnDisable also calls.
void ObjectReplayer::Prepare(const ReplayData& m_replayData) {
    if (!replayReady) {
        replayData = ReplayData::DeepCopy(m_replayData);
        replayReady = true;
    }
    Prepare();
}

void ObjectReplayer::Prepare() {
    laterTime = earlierTime = myTime = 0;
    replayInd = 0;
    canReplay = canRewind = false;
    isPlayer = gameObject()->CompareTag("Player");
    isGhost = gameObject()->CompareTag("Ghost");
    controller_ = isPlayer ? GetComponent<VehicleController>() : nullptr;
    rigid_ = isPlayer ? GetComponent<Rigidbody>() : nullptr;
    // Set before Reposition because ApplySnapshot compares the new sample with lastSnapshot: a
    // refreshed flag on the first sample then raises no event while the car is being placed.
    if (Count() > 0) lastSnapshot = (*replayData.snapshots)[0];
    Reposition();
    ReleasePause();
    state = ReplayState::Ready;
}

size_t ObjectReplayer::Count() const {
    if (!replayData.snapshots || !replayData.times) return 0;
    return std::min(replayData.snapshots->size(), replayData.times->size());
}

void ObjectReplayer::Reposition() {
    if (Count() > 0) ApplySnapshot((*replayData.snapshots)[0]);
}

// A paused run continues from its clock. After an abort, laterTime is zeroed along with the clock,
// so the next Playback step finds laterTime <= myTime and loads samples 0 and 1 afresh.
void ObjectReplayer::StartPlayback() {
    ReleasePause();
    if (state == ReplayState::Aborted || state == ReplayState::PlaybackFinished) {
        replayInd = 0;
        laterTime = earlierTime = myTime = 0;
    }
    state = ReplayState::Playbacking;
}

void ObjectReplayer::Pause() {
    if (state != ReplayState::Playbacking && state != ReplayState::Rewind && state != ReplayState::FastForward) return;
    state = ReplayState::Paused;
    if (VehicleController* c = controller_.get()) c->Pause(true, true);
}

void ObjectReplayer::PrepareRWD() {
    if (state != ReplayState::Playbacking && state != ReplayState::Paused && state != ReplayState::PlaybackFinished) return;
    ReleasePause();
    state = ReplayState::Rewind;
}

void ObjectReplayer::PrepareFFWD() {
    ReleasePause();
    if (state != ReplayState::PlaybackFinished) state = ReplayState::FastForward;
}

// The lists stay in replayData until the next Prepare copies over them, which clearing replayReady
// allows.
void ObjectReplayer::Clear() {
    state = ReplayState::Initialize;
    replayReady = false;
    lastSnapshot = Snapshot{};
    ReleasePause();
}

void ObjectReplayer::ReleasePause() {
    if (VehicleController* c = controller_.get()) c->Pause(false, true);
}

// Cars other than the player's have no controller_ here, so the play mode check applies to the
// player's car alone. In Initialize, steps do nothing until another state is set.
void ObjectReplayer::_FixedUpdate() {
    if (!enabled()) {
        state = ReplayState::Initialize;
        return;
    }
    VehicleController* c = controller_.get();
    if (c && c->playMode != PlayMode::Replaying) {
        state = ReplayState::Initialize;
        return;
    }
    const float dt = ObjectRecorder::UnscaledDeltaTime();
    switch (state) {
    case ReplayState::Ready:
        // Held at the start pose until playback starts; an empty run leaves the car alone.
        if (c) c->Clear();
        if (Count() > 0) ApplySnapshot(lastSnapshot);
        break;
    case ReplayState::Playbacking:
    case ReplayState::FastForward:
        Playback(dt);
        break;
    case ReplayState::Rewind:
        RWD(dt);
        break;
    case ReplayState::Aborted:
    case ReplayState::Paused:
        if (state == ReplayState::Aborted && c) c->Clear();
        // Frozen where it was.
        ResetLastSnapshot();
        if (Count() > 0) ApplySnapshot(lastSnapshot);
        break;
    case ReplayState::Initialize:
    case ReplayState::PlaybackFinished:
        break;
    }
}

void ObjectReplayer::FFWD() { Playback(ObjectRecorder::UnscaledDeltaTime()); }

// With samples at 0 and 0.15 s and steps of 0.02 s, the first step loads that pair and the third
// has the clock at 0.06, a factor of 0.4. One pair at most is fetched per step; if the clock is
// already past laterTime, the clamp in LerpSnapshots holds the car on the later sample.
void ObjectReplayer::Playback(float dt) {
    if (state == ReplayState::PlaybackFinished) return;
    myTime += dt;
    if (laterTime <= myTime) {
        canReplay = TryFindNextSnapshot();
        if (!canReplay) {
            // The end of the run: the car stays exactly on its last sample (a run of one sample
            // has no later one). The player's run ends the replay for everyone, also when it is
            // empty, so a replay never waits on a run that has nothing to play.
            if (Count() > 0) {
                interpolatedSnapshot = (*replayData.snapshots)[Count() - 1];
                ApplySnapshot(interpolatedSnapshot);
            }
            if (isPlayer) Delegates::OnReplayStateChanged.Raise(ReplayState::Aborted);
            return;
        }
    } else if (!canReplay) {
        return;
    }
    interpolatedSnapshot = LerpSnapshots(earlierSnapshot, laterSnapshot, Factor(earlierTime, myTime, laterTime));
    if (state == ReplayState::FastForward) StillPedals(interpolatedSnapshot);
    ApplySnapshot(interpolatedSnapshot);
}

// Fetches a pair once the clock has come down to earlierTime. For a pair at 0.15 and 0.30 s and a
// clock at 0.24, t is 0.06 / 0.15 = 0.4, so the car is 40% of the way back to the earlier sample.
void ObjectReplayer::RWD(float dt) {
    myTime -= dt;
    if (myTime <= earlierTime) {
        canRewind = TryFindEarlierSnapshot();
        if (!canRewind) {
            // Back at the start: the car waits on the first sample.
            laterTime = earlierTime = myTime = 0;
            replayInd = 0;
            Reposition();
            return;
        }
    } else {
        if (replayInd >= 0 && static_cast<size_t>(replayInd) < Count()) ApplySnapshot((*replayData.snapshots)[replayInd]);
        if (!canRewind) return;
    }
    // Going back the blend runs from the later sample towards the earlier one.
    const float t = laterTime > earlierTime ? (laterTime - myTime) / (laterTime - earlierTime) : 0.0f;
    interpolatedSnapshot = LerpSnapshots(laterSnapshot, earlierSnapshot, t);
    StillPedals(interpolatedSnapshot);
    ApplySnapshot(interpolatedSnapshot);
}

// Loads samples replayInd and replayInd + 1, then leaves replayInd on the end of the pair. Three
// samples give the pairs 0-1 and 1-2, then false with replayInd still 2, so the index never runs
// past the list.
bool ObjectReplayer::TryFindNextSnapshot() {
    const size_t n = Count();
    if (replayInd < 0 || static_cast<size_t>(replayInd) >= n) return false;
    earlierSnapshot = (*replayData.snapshots)[replayInd];
    earlierTime = (*replayData.times)[replayInd];
    if (static_cast<size_t>(replayInd) + 1 >= n) return false;
    laterSnapshot = (*replayData.snapshots)[replayInd + 1];
    laterTime = (*replayData.times)[replayInd + 1];
    ++replayInd;
    return true;
}

// Loads samples replayInd - 1 and replayInd and leaves replayInd on the start of the pair. Since
// forward play leaves it on the end, the first lookup after a change of direction returns the pair
// in play again, and no sample is skipped.
bool ObjectReplayer::TryFindEarlierSnapshot() {
    const size_t n = Count();
    if (replayInd < 0 || static_cast<size_t>(replayInd) >= n) return false;
    laterSnapshot = (*replayData.snapshots)[replayInd];
    laterTime = (*replayData.times)[replayInd];
    if (replayInd - 1 < 0) return false;
    earlierSnapshot = (*replayData.snapshots)[replayInd - 1];
    earlierTime = (*replayData.times)[replayInd - 1];
    --replayInd;
    return true;
}

Snapshot ObjectReplayer::LerpSnapshots(const Snapshot& a, const Snapshot& b, float t) const {
    t = Math::Clamp01(t);
    Snapshot s;
    s.position = Vector3::Lerp(a.position, b.position, t);
    s.rotation = Quaternion::Lerp(a.rotation, b.rotation, t);
    if (isGhost) return s;
    s.velocity = Vector3::Lerp(a.velocity, b.velocity, t);
    s.angularVelocity = Vector3::Lerp(a.angularVelocity, b.angularVelocity, t);
    s.steering = Math::Lerp(a.steering, b.steering, t);
    // Pedals are on or off and cannot be blended, so they come from b, the sample being
    // approached: the later one going forward, the earlier one in a rewind.
    s.gasPressed = b.gasPressed;
    s.footbrakePressed = b.footbrakePressed;
    s.handbrakePressed = b.handbrakePressed;
    s.refreshed = b.refreshed && !lastSnapshot.refreshed;
    return s;
}

void ObjectReplayer::StillPedals(Snapshot& s) {
    s.velocity = s.angularVelocity = Vector3::zero();
    s.gasPressed = s.footbrakePressed = s.handbrakePressed = false;
}

void ObjectReplayer::ApplySnapshot(const Snapshot& snapshot) {
    transform()->SetPositionAndRotation(snapshot.position, snapshot.rotation);
    if (!isGhost) {
        if (VehicleController* c = controller_.get()) {
            c->inputs.GasPressed = snapshot.gasPressed;
            c->inputs.BrakePressed = snapshot.footbrakePressed;
            c->inputs.HandbrakePressed = snapshot.handbrakePressed;
            c->inputs.SteeringInput = snapshot.steering;
        }
        if (Rigidbody* rb = rigid_.get()) {
            rb->setVelocity(snapshot.velocity);
            rb->setAngularVelocity(snapshot.angularVelocity);
        }
        if (snapshot.refreshed && isPlayer && !lastSnapshot.refreshed) Delegates::OnCarRefresh.Raise(false);
    }
    // Stored last, because the refresh test above needs the sample applied before this one.
    lastSnapshot = snapshot;
}

// Makes the held pose a standstill: reapplying the recorded velocities would set the player's body
// moving again after each step.
void ObjectReplayer::ResetLastSnapshot() {
    StillPedals(lastSnapshot);
    lastSnapshot.refreshed = false;
}

// The end of a run is treated as an abort, so a later StartPlayback begins at the first sample.
void ObjectReplayer::OnReplayStateChanged(ReplayState broadcast) {
    switch (broadcast) {
    case ReplayState::Playbacking: StartPlayback(); break;
    case ReplayState::Paused: Pause(); break;
    case ReplayState::Rewind: PrepareRWD(); break;
    case ReplayState::FastForward: PrepareFFWD(); break;
    case ReplayState::Aborted:
    case ReplayState::PlaybackFinished: state = ReplayState::Aborted; break;
    case ReplayState::Initialize:
    case ReplayState::Ready: state = broadcast; break;
    }
}

void ObjectReplayer::OnEnable() { Delegates::OnReplayStateChanged.Subscribe(this, &ObjectReplayer::OnReplayStateChanged); }

void ObjectReplayer::OnDisable() {
    Delegates::OnReplayStateChanged.Unsubscribe(this, &ObjectReplayer::OnReplayStateChanged);
    // Let go of the lists: a licence course's run shared with this replayer stays whole.
    replayData = ReplayData();
    Clear();
}
