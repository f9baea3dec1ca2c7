#include "foundation/AudioController.h"

#include "engine/core/GameObject.h"

void AudioController::Go(bool) {}
void AudioController::Finished(bool) {}
void AudioController::CrowdClamping(bool) {}
void AudioController::HiScore(bool) {}
void AudioController::Counter(bool play) { counterPlaying_ = play; }
void AudioController::Checkpoint(bool) {}
void AudioController::Drifting(bool) {}
void AudioController::Prize(bool) {}
void AudioController::FxOpen(bool) {}
void AudioController::GameOver(bool) {}
void AudioController::TimeUp(bool) {}
void AudioController::Flip(bool) {}
void AudioController::TimeAlert(bool) {}
void AudioController::TimeCounter(bool) {}
void AudioController::Coin(bool play) {
    if (play) ++coinStarts_;
}
void AudioController::DriftEarned(bool) {}
void AudioController::Unlock(bool) {}
void AudioController::Upgrade(bool) {}
void AudioController::Paint(bool) {}
void AudioController::CourseSucceed(bool) {}
void AudioController::CourseFailed(bool) {}
void AudioController::LicensePassed(bool) {}
void AudioController::BonusCarUnlocked(bool) {}
void AudioController::SoundTrack(bool) {}
void AudioController::DecreaseLevelSoundtrackVolume(bool, float) {}
void AudioController::OnVolumeChanged(float) {}
void AudioController::OnGamePaused(bool) {}
void AudioController::GetOrgVolumes() {}
void AudioController::StopAll() { Object::Destroy(gameObject()); }
