#include "vehicles/replay/ObjectReplayer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/Delegates.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/replay/ObjectRecorder.h"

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
    canReplay = false;
    isPlayer = gameObject()->CompareTag("Player");
    isGhost = gameObject()->CompareTag("Ghost");
    controller_ = isPlayer ? GetComponent<VehicleController>() : nullptr;
    rigid_ = isPlayer ? GetComponent<Rigidbody>() : nullptr;
    if (HasRun()) lastSnapshot = replayData.snapshots->front();
    Reposition();
    ReleasePause();
    state = ReplayState::Ready;
}

void ObjectReplayer::Reposition() {
    if (HasRun()) ApplySnapshot(replayData.snapshots->front());
}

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

void ObjectReplayer::Clear() {
    state = ReplayState::Initialize;
    replayReady = false;
    lastSnapshot = Snapshot{};
    ReleasePause();
}

void ObjectReplayer::ReleasePause() {
    if (VehicleController* c = controller_.get()) c->Pause(false, true);
}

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
        // Held at the start pose until playback starts.
        if (c) c->Clear();
        if (HasRun()) ApplySnapshot(lastSnapshot);
        break;
    case ReplayState::Playbacking:
    case ReplayState::FastForward:
        Playback(dt);
        break;
    case ReplayState::Aborted:
    case ReplayState::Paused:
        if (state == ReplayState::Aborted && c) c->Clear();
        // Frozen where it was.
        ResetLastSnapshot();
        if (HasRun()) ApplySnapshot(lastSnapshot);
        break;
    case ReplayState::Rewind:  // rewinding is not offered yet
    case ReplayState::Initialize:
    case ReplayState::PlaybackFinished:
        break;
    }
}

void ObjectReplayer::Playback(float dt) {
    if (state == ReplayState::PlaybackFinished) return;
    myTime += dt;
    if (laterTime <= myTime) {
        canReplay = TryFindNextSnapshot();
        if (!canReplay) {
            if (!HasRun()) return;  // nothing recorded, nothing to apply
            // End of the run: the car stays exactly on the last sample.
            interpolatedSnapshot = replayData.snapshots->back();
            ApplySnapshot(interpolatedSnapshot);
            if (isPlayer) {
                state = ReplayState::PlaybackFinished;
                Delegates::OnReplayStateChanged.Raise(ReplayState::PlaybackFinished);
            }
            return;
        }
    } else if (!canReplay) {
        return;
    }
    const float t = (myTime - earlierTime) / (laterTime - earlierTime);
    interpolatedSnapshot = LerpSnapshots(earlierSnapshot, laterSnapshot, t);
    if (state == ReplayState::FastForward) {
        interpolatedSnapshot.velocity = interpolatedSnapshot.angularVelocity = Vector3::zero();
        interpolatedSnapshot.gasPressed = interpolatedSnapshot.footbrakePressed = interpolatedSnapshot.handbrakePressed = false;
    }
    ApplySnapshot(interpolatedSnapshot);
}

bool ObjectReplayer::TryFindNextSnapshot() {
    if (!HasRun()) return false;
    const auto& snaps = *replayData.snapshots;
    const auto& times = *replayData.times;
    const size_t n = std::min(snaps.size(), times.size());
    if (replayInd < 0 || static_cast<size_t>(replayInd) >= n) return false;
    earlierSnapshot = snaps[replayInd];
    earlierTime = times[replayInd];
    if (static_cast<size_t>(replayInd) + 1 >= n) return false;
    laterSnapshot = snaps[replayInd + 1];
    laterTime = times[replayInd + 1];
    ++replayInd;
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
    s.gasPressed = b.gasPressed;
    s.footbrakePressed = b.footbrakePressed;
    s.handbrakePressed = b.handbrakePressed;
    s.refreshed = b.refreshed && !lastSnapshot.refreshed;
    return s;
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
    lastSnapshot = snapshot;
}

void ObjectReplayer::ResetLastSnapshot() {
    lastSnapshot.velocity = lastSnapshot.angularVelocity = Vector3::zero();
    lastSnapshot.refreshed = lastSnapshot.gasPressed = lastSnapshot.footbrakePressed = lastSnapshot.handbrakePressed = false;
}

void ObjectReplayer::OnReplayStateChanged(ReplayState broadcast) {
    switch (broadcast) {
    case ReplayState::Playbacking: StartPlayback(); break;
    case ReplayState::Paused: Pause(); break;
    case ReplayState::Aborted:
    case ReplayState::PlaybackFinished: state = ReplayState::Aborted; break;
    case ReplayState::Initialize:
    case ReplayState::Ready: state = broadcast; break;
    case ReplayState::Rewind:  // rewind and fast-forward are not offered yet
    case ReplayState::FastForward: break;
    }
}

void ObjectReplayer::OnEnable() { Delegates::OnReplayStateChanged.Subscribe(this, &ObjectReplayer::OnReplayStateChanged); }

void ObjectReplayer::OnDisable() {
    Delegates::OnReplayStateChanged.Unsubscribe(this, &ObjectReplayer::OnReplayStateChanged);
    replayData = ReplayData();
    Clear();
}
