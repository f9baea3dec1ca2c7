#include "scenes/AudioBuilder.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "foundation/AudioController.h"
#include "scenes/CarSoundBuilder.h"

namespace {
using A = AudioController;

struct SourceSpec {
    const char* object;
    const char* clip;
    float volume;  // designer volume, before the player's master volume
    bool loop;
    Ref<AudioSource> A::*slot;
};

// The event sounds. The counter ticks while a number rolls, so its tick repeats; the time alert
// starts once and loops only when asked again.
const SourceSpec kSources[] = {
    {"Go", "go", 0.9f, false, &A::go},
    {"Finish", "finish", 0.9f, false, &A::finish},
    {"HiScore", "hiscore", 0.9f, false, &A::hiscore},
    {"Counter", "counter", 0.45f, true, &A::counter},
    {"GameOver", "game_over", 0.85f, false, &A::gameOver},
    {"Crowd", "crowd", 0.6f, false, &A::crowd},
    {"Checkpoint", "checkpoint", 0.8f, false, &A::checkpoint},
    {"Drifting", "drifting", 0.6f, false, &A::drifting},
    {"Prize", "prize", 0.8f, false, &A::prize},
    {"FxOpen", "fx_open", 0.7f, false, &A::fxOpen},
    {"TimeAlert", "time_alert", 0.8f, false, &A::timeAlert},
    {"TimeCounter", "time_counter", 0.7f, false, &A::timeCounter},
    {"Flip", "flip", 0.7f, false, &A::flip},
    {"Coin", "coin", 0.6f, false, &A::coin},
    {"DriftEarned", "drift_earned", 0.75f, false, &A::driftEarned},
    {"Unlock", "unlock", 0.85f, false, &A::unlock},
    {"Upgrade", "upgrade", 0.85f, false, &A::upgrade},
    {"Paint", "paint", 0.7f, false, &A::paint},
    {"CourseSucceed", "course_succeed", 0.9f, false, &A::courseSucceed},
    {"CourseFailed", "course_failed", 0.9f, false, &A::courseFailed},
    {"LicensePassed", "license_passed", 0.9f, false, &A::licensePassed},
    {"BonusCarUnlocked", "bonus_car_unlocked", 0.9f, false, &A::bonusCarUnlocked},
};

constexpr float kMusicVolume = 0.5f;

AudioSource* Source(GameObject* parent, const char* name, const char* clip, float volume, bool loop) {
    GameObject* go = GameObject::Create(name, parent->transform());
    auto* src = go->AddComponent<AudioSource>();
    src->setPlayOnAwake(false);
    src->setSpatialBlend(0.0f);
    src->setClip(CarSoundBuilder::Clip(clip));
    src->setVolume(volume);
    src->setLoop(loop);
    return src;
}
}  // namespace

AudioController* AudioBuilder::Build(Music music) {
    GameObject* go = GameObject::Create(kObjectName);
    auto* audio = go->AddComponent<AudioController>();
    audio->soundtrack =
        Source(go, "Soundtrack", music == Music::Menu ? "music_menu" : "music_race", kMusicVolume, true);
    for (const SourceSpec& s : kSources) audio->*s.slot = Source(go, s.object, s.clip, s.volume, s.loop);
    return audio;
}
