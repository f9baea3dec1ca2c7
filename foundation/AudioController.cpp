/*
 * Plays the game's music and sound effects from audio sources on one object that persists across
 * scenes. Start runs a coroutine that settles which controller survives, waits for the game
 * manager, records the designer volumes and then subscribes to the hub's events. Sound events pass
 * a rule to Play, which applies the player's options and the master volume and decides how the
 * sound starts. Music takes its own path through SoundTrack, which fades it in. Volumes are
 * computed from the recorded designer values, not from what a source currently holds.
 */
#include "foundation/AudioController.h"

#include <exception>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "foundation/Custom.h"
#include "foundation/Delegates.h"
#include "foundation/VolumeAnimation.h"
#include "race/GameManager.h"

namespace {
constexpr float kMusicFadeSeconds = 0.5f;

using A = AudioController;

// The player's master volume (0..1).
float Volume(const GameManager& gm) { return gm.options.volume; }

// Passes a missing source on as a null object, so the caller needs no test of its own.
GameObject* ObjectOf(AudioSource* src) { return src ? src->gameObject() : nullptr; }
}  // namespace

// Pairs each source member with the member that stores its designer volume, so that code can loop
// over them. A new sound needs a row here, or GetOrgVolumes will not record its volume.
const std::vector<AudioController::Slot>& AudioController::Slots() {
    static const std::vector<Slot> slots = {
        {"soundtrack", &A::soundtrack, &A::soundTrackOrgVolume},
        {"go", &A::go, &A::goOrgVol},
        {"finish", &A::finish, &A::finishOrgVol},
        {"hiscore", &A::hiscore, &A::hiscoreOrgVol},
        {"counter", &A::counter, &A::counterOrgVol},
        {"gameOver", &A::gameOver, &A::gameoverOrgVol},
        {"crowd", &A::crowd, &A::crowdOrgVol},
        {"checkpoint", &A::checkpoint, &A::checkpointOrgVol},
        {"drifting", &A::drifting, &A::driftingOrgVol},
        {"prize", &A::prize, &A::prizeOrgVol},
        {"fxOpen", &A::fxOpen, &A::fxOpenOrgVol},
        {"timeAlert", &A::timeAlert, &A::timeAlertOrgVol},
        {"timeCounter", &A::timeCounter, &A::timeCounterOrgVol},
        {"flip", &A::flip, &A::flipOrgVol},
        {"coin", &A::coin, &A::coinOrgVol},
        {"driftEarned", &A::driftEarned, &A::driftEarnedOrgVol},
        {"unlock", &A::unlock, &A::unlockOrgVol},
        {"upgrade", &A::upgrade, &A::upgradeOrgVol},
        {"paint", &A::paint, &A::paintOrgVol},
        {"courseSucceed", &A::courseSucceed, &A::courseSucceedOrgVol},
        {"courseFailed", &A::courseFailed, &A::courseFailedOrgVol},
        {"licensePassed", &A::licensePassed, &A::licensePassedOrgVol},
        {"bonusCarUnlocked", &A::bonusCarUnlocked, &A::bonusCarUnlockedOrgVol},
    };
    return slots;
}

// ---- Start and end ----------------------------------------------------------------------------

void AudioController::Start() { StartCoroutine(Starting()); }

Routine AudioController::Starting() {
    if (Instance && Instance != this) {
        // The survivor keeps playing; it takes this scene's music when that is another track.
        if (AudioSource* mine = soundtrack.get(); mine && mine->clip())
            Instance->ChangeSoundtrackClip(mine->clip(), mine->volume());
        // This duplicate leaves before subscribing, so its OnDestroy neither touches the hub nor
        // clears the survivor's Instance.
        Object::Destroy(gameObject());
        co_return;
    }
    // Claimed before the wait below, so that a second controller starting in the meantime already
    // finds this one.
    Instance = this;
    DontDestroyOnLoad(gameObject());
    while (!GameManager::Instance || !GameManager::Instance->Ready()) co_await NextFrame{};

    sources.clear();
    for (AudioSource* s : GetComponentsInChildren<AudioSource>(true)) sources.emplace_back(s);
    // Must come before SoundTrack, which overwrites the music source's volume with a scaled one;
    // recorded afterwards, the designer volume would be lost.
    GetOrgVolumes();
    SoundTrack(true);

    Delegates::OnGamePaused.Subscribe(this, &AudioController::OnGamePaused);
    Delegates::OnVolumeChanged.Subscribe(this, &AudioController::OnVolumeChanged);
    Delegates::OnSoundtrackStateChanged.Subscribe(this, &AudioController::SoundTrack);
    Delegates::OnAdWillDisplay.Subscribe(this, &AudioController::OnAdWillDisplay);
    // Tells OnDestroy that there is something to unsubscribe, and ChangeSoundtrackClip that the
    // start-up is complete.
    subscribed_ = true;
}

void AudioController::OnDestroy() {
    // The object may be destroyed while Starting still waits, in which case no subscription exists
    // yet.
    if (subscribed_) {
        subscribed_ = false;
        Delegates::OnGamePaused.Unsubscribe(this, &AudioController::OnGamePaused);
        Delegates::OnVolumeChanged.Unsubscribe(this, &AudioController::OnVolumeChanged);
        Delegates::OnSoundtrackStateChanged.Unsubscribe(this, &AudioController::SoundTrack);
        Delegates::OnAdWillDisplay.Unsubscribe(this, &AudioController::OnAdWillDisplay);
    }
    // Only the owner clears the pointer; a destroyed duplicate must leave the survivor in place.
    if (Instance == this) Instance = nullptr;
}

void AudioController::GetOrgVolumes() {
    // Empty slots are skipped and keep the volume value they had.
    for (const Slot& s : Slots())
        if (AudioSource* src = (this->*s.source).get()) this->*s.orgVolume = src->volume();
}

// Destroys the whole controller object, not just the sounds; OnDestroy then unsubscribes and
// releases Instance.
void AudioController::StopAll() { Object::Destroy(gameObject()); }

void AudioController::ChangeSoundtrackClip(const std::shared_ptr<AudioClip>& clip, float designerVolume) {
    AudioSource* music = soundtrack.get();
    // The same clip plays on without a restart when the next scene brings the same music.
    if (!music || !clip || music->clip() == clip) return;
    // A fade still running would go on writing the old track's volume over the new one.
    VolumeAnimation::StopOn(music->gameObject());
    music->setClip(clip);  // stops the old track
    music->setVolume(designerVolume);
    soundTrackOrgVolume = designerVolume;
    // Before the start-up is complete, Starting does this itself: GetOrgVolumes reads back the
    // volume set above, and SoundTrack then begins the music.
    if (subscribed_) SoundTrack(true);
}

// ---- The sound events ---------------------------------------------------------------------------

void AudioController::Play(AudioSource* src, float orgVolume, const EventRule& rule, bool play) {
    // Carries out one sound event: option gate first, then volume, then stop or start as the rule
    // says. A missing source or clip makes the event do nothing.
    if (!src || !src->clip()) return;
    // Without a game manager there are no options to consult, so the sound plays at whatever
    // volume the source has.
    if (const GameManager* gm = GameManager::Instance) {
        const bool open = rule.gate == Gate::Effects ? gm->options.soundFx : gm->options.uiSound;
        // A switched-off option silences the sound even when the call asks to play it.
        if (!open) {
            src->Stop();
            if (rule.clearsMute) src->setMute(false);
            return;
        }
        // A designer volume of 0.8 at a master volume of 0.5 gives 0.4. Starting from the recorded
        // value keeps repeated calls from shrinking it further.
        src->setVolume(orgVolume * Volume(*gm));
    }
    if (!play) {
        src->Stop();
        // Of the sounds that clear their mute, only the coins do so on a stop as well.
        if (rule.clearsMute && rule.gate == Gate::Effects) src->setMute(false);
        // Undoes the loop that a second play call may have set, so the next start sounds once
        // again.
        if (rule.starts == Starts::LoopsWhenPlaying) src->setLoop(false);
        return;
    }
    switch (rule.starts) {
    case Starts::UnlessPlaying:
        if (!src->isPlaying()) src->Play();
        break;
    case Starts::LoopsWhenPlaying:
        // A second call while it sounds keeps it sounding until stopped.
        if (src->isPlaying()) src->setLoop(true);
        else src->Play();
        break;
    case Starts::Overlapping:
        // A one-shot does not cut off earlier ones, so quick repeats are heard on top of each
        // other.
        src->PlayOneShot(src->clip());
        break;
    case Starts::Restart:
        // Stopping first makes the sound begin again from its start.
        src->Stop();
        src->Play();
        break;
    }
}

// Runs Play and turns a standard exception into a log line, so a failing sound does not interrupt
// the game code that asked for it.
void AudioController::Guarded(Ref<AudioSource>& src, float orgVolume, const EventRule& rule, bool play) {
    try {
        Play(src.get(), orgVolume, rule, play);
    } catch (const std::exception& e) {
        // For rules that log their argument the line ends like Go(...) with the play value inside;
        // otherwise the brackets stay empty.
        const std::string arg = rule.logsPlay ? Custom::ToString(play) : std::string();
        Custom::DebugLog(std::string(e.what()) + " Method: " + rule.name + "(" + arg + ")");
    }
}

// Effects that play unless already playing.
void AudioController::Go(bool play) { Guarded(go, goOrgVol, {"Go", Gate::Effects, Starts::UnlessPlaying, false}, play); }
void AudioController::Finished(bool play) {
    Guarded(finish, finishOrgVol, {"Finished", Gate::Effects, Starts::UnlessPlaying, false}, play);
}
void AudioController::CrowdClamping(bool play) {
    Guarded(crowd, crowdOrgVol, {"CrowdClamping", Gate::Effects, Starts::UnlessPlaying, false}, play);
}
void AudioController::HiScore(bool play) {
    Guarded(hiscore, hiscoreOrgVol, {"HiScore", Gate::Effects, Starts::UnlessPlaying, false}, play);
}
void AudioController::Counter(bool play) {
    Guarded(counter, counterOrgVol, {"Counter", Gate::Effects, Starts::UnlessPlaying, false}, play);
}
void AudioController::Checkpoint(bool play) {
    Guarded(checkpoint, checkpointOrgVol, {"Checkpoint", Gate::Effects, Starts::UnlessPlaying, false}, play);
}
void AudioController::Drifting(bool play) {
    Guarded(drifting, driftingOrgVol, {"Drifting", Gate::Effects, Starts::UnlessPlaying, false}, play);
}
void AudioController::Prize(bool play) {
    Guarded(prize, prizeOrgVol, {"Prize", Gate::Effects, Starts::UnlessPlaying, false}, play);
}
void AudioController::FxOpen(bool play) {
    Guarded(fxOpen, fxOpenOrgVol, {"FxOpen", Gate::Effects, Starts::UnlessPlaying, false}, play);
}
void AudioController::GameOver(bool play) {
    Guarded(gameOver, gameoverOrgVol, {"GameOver", Gate::Effects, Starts::UnlessPlaying, false}, play);
}
void AudioController::TimeUp(bool play) {
    // Shares its source with GameOver: whichever is called first keeps sounding, and stopping
    // either one stops both.
    Guarded(gameOver, gameoverOrgVol, {"TimeUp", Gate::Effects, Starts::UnlessPlaying, false}, play);
}
void AudioController::Flip(bool play) {
    // Its log line carries no argument.
    Guarded(flip, flipOrgVol, {"Flip", Gate::Effects, Starts::UnlessPlaying, false, false}, play);
}
void AudioController::Coin(bool play) { Guarded(coin, coinOrgVol, {"Coin", Gate::Effects, Starts::UnlessPlaying, true}, play); }

void AudioController::TimeAlert(bool play) {
    // The first call plays the alert once; a repeat while it sounds turns on looping until a call
    // with play false.
    Guarded(timeAlert, timeAlertOrgVol, {"TimeAlert", Gate::Effects, Starts::LoopsWhenPlaying, false}, play);
}

void AudioController::TimeCounter(bool play) {
    Guarded(timeCounter, timeCounterOrgVol, {"TimeCounter", Gate::Effects, Starts::Overlapping, false}, play);
}

void AudioController::DriftEarned(bool play) {
    // Only with a game manager; nothing here is caught.
    const GameManager* gm = GameManager::Instance;
    AudioSource* src = driftEarned.get();
    // Unlike the events that go through Play, this one stays silent without a game manager.
    if (!gm || !src || !src->clip()) return;
    if (!gm->options.soundFx) {
        src->Stop();
        return;
    }
    src->setVolume(driftEarnedOrgVol * Volume(*gm));
    if (play) {
        // The test keeps one-shots from piling up when the event repeats while the sound is still
        // heard.
        if (!src->isPlaying()) src->PlayOneShot(src->clip());
    } else if (src->isPlaying()) {
        src->Stop();
    }
}

// UI sounds.
void AudioController::Unlock(bool play) { Guarded(unlock, unlockOrgVol, {"Unlock", Gate::UI, Starts::Overlapping, true}, play); }
void AudioController::Upgrade(bool play) {
    Guarded(upgrade, upgradeOrgVol, {"Upgrade", Gate::UI, Starts::Overlapping, true}, play);
}
void AudioController::Paint(bool play) { Guarded(paint, paintOrgVol, {"Paint", Gate::UI, Starts::Overlapping, true}, play); }
void AudioController::CourseSucceed(bool play) {
    Guarded(courseSucceed, courseSucceedOrgVol, {"CourseSucceed", Gate::UI, Starts::Restart, true}, play);
}
void AudioController::CourseFailed(bool play) {
    Guarded(courseFailed, courseFailedOrgVol, {"CourseFailed", Gate::UI, Starts::Restart, true}, play);
}
void AudioController::LicensePassed(bool play) {
    // Nothing here is caught.
    Play(licensePassed.get(), licensePassedOrgVol, {"LicensePassed", Gate::UI, Starts::Restart, true}, play);
}
void AudioController::BonusCarUnlocked(bool play) {
    Guarded(bonusCarUnlocked, bonusCarUnlockedOrgVol, {"BonusCarUnlocked", Gate::UI, Starts::Restart, true}, play);
}

// ---- Music and the hub's events ----------------------------------------------------------------

void AudioController::SoundTrack(bool play) {
    // Starts or stops the music and brings it to its target volume; it is also the handler for
    // changes of the music option.
    AudioSource* music = soundtrack.get();
    if (!music || !music->clip()) return;
    if (const GameManager* gm = GameManager::Instance) {
        // With music switched off the fade is ended as well, and the play argument no longer
        // matters.
        if (!gm->options.music) {
            VolumeAnimation::StopOn(music->gameObject());
            music->Stop();
            return;
        }
        const float target = soundTrackOrgVolume * Volume(*gm);
        // A stopped track is silent whatever its volume: it fades in from nothing.
        const float heard = music->isPlaying() ? music->volume() : 0.0f;
        // With a designer volume of 0.8 and a master volume of 0.5 the target is 0.4: a stopped
        // track fades from 0 to 0.4, while one already at 0.4 or louder is set to 0.4 directly.
        if (play && heard < target) {
            // Written before the fade begins, because a stopped source may still hold its old
            // volume and would otherwise start loud.
            music->setVolume(heard);
            VolumeAnimation::Begin(music->gameObject(), kMusicFadeSeconds, target);
        } else {
            VolumeAnimation::StopOn(music->gameObject());
            music->setVolume(target);
        }
    }
    if (!play) {
        music->Stop();
        return;
    }
    // Reached only when playing; a track that already sounds is not restarted, so only its volume
    // changes.
    music->setMute(false);
    if (!music->isPlaying()) music->Play();
}

void AudioController::DecreaseLevelSoundtrackVolume(bool slow, float miktar) {
    AudioSource* music = soundtrack.get();
    const GameManager* gm = GameManager::Instance;
    if (!music || !music->clip() || !gm) return;
    if (gm->options.music) {
        VolumeAnimation::StopOn(music->gameObject());
        // When slow is set, miktar is a factor on the normal volume: 0.8 * 0.5 * 0.25 gives 0.1. A
        // call with slow false restores the full 0.4.
        music->setVolume(soundTrackOrgVolume * Volume(*gm) * (slow ? miktar : 1.0f));
        if (!music->isPlaying()) music->Play();
    } else if (music->isPlaying()) {
        music->Stop();
    }
}

void AudioController::OnVolumeChanged(float vol) {
    AudioSource* music = soundtrack.get();
    if (!music) return;
    // A running fade is heading for a target computed from the old master volume, so it has to end
    // before the new volume is set.
    VolumeAnimation::StopOn(music->gameObject());
    music->setVolume(soundTrackOrgVolume * vol);
}

void AudioController::OnGamePaused(bool isPaused) {
    // Leaving the pause starts nothing here; sounds stopped below stay stopped until something
    // plays them again.
    if (!isPaused) return;
    VolumeAnimation::StopOn(ObjectOf(soundtrack.get()));
    // Covers the sources collected in Starting, inactive children included; a source added to the
    // object later is not in this list.
    for (const Ref<AudioSource>& s : sources)
        if (AudioSource* src = s.get(); src && src->isPlaying()) src->Stop();
}
