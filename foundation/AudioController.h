#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class AudioClip;
class AudioSource;

/// The game's non-vehicle sounds: the music and the named sound events of the race, the results
/// and the menus. One instance survives scene loads; it applies the player's music, effects and
/// UI-sound options and the master volume at each play, and follows the hub's option and pause
/// events. Every event takes `play`: true starts the sound, false stops it; a missing source or
/// clip makes the event silent.
///
/// When a second manager starts (a scene of its own brought one), it destroys itself; before it
/// goes, the survivor takes over its music clip when that differs, so the menu's music gives way
/// to the race's.
class AudioController : public Behaviour {
public:
    static inline AudioController* Instance = nullptr;

    Ref<AudioSource> soundtrack;
    Ref<AudioSource> go, finish, hiscore, counter, gameOver, crowd, checkpoint, drifting, prize, fxOpen, timeAlert,
        timeCounter, flip, coin, driftEarned, unlock, upgrade, paint, courseSucceed, courseFailed, licensePassed,
        bonusCarUnlocked;

    // Designer volumes, read once at start (GetOrgVolumes).
    float soundTrackOrgVolume = 1, goOrgVol = 1, finishOrgVol = 1, hiscoreOrgVol = 1, counterOrgVol = 1,
          gameoverOrgVol = 1, crowdOrgVol = 1, checkpointOrgVol = 1, driftingOrgVol = 1, prizeOrgVol = 1,
          fxOpenOrgVol = 1, timeAlertOrgVol = 1, timeCounterOrgVol = 1, flipOrgVol = 1, coinOrgVol = 1,
          driftEarnedOrgVol = 1, unlockOrgVol = 1, upgradeOrgVol = 1, paintOrgVol = 1, courseSucceedOrgVol = 1,
          courseFailedOrgVol = 1, licensePassedOrgVol = 1, bonusCarUnlockedOrgVol = 1;

    /// Every sound source under the manager's object, inactive ones included (stopped on pause).
    std::vector<Ref<AudioSource>> sources;

    // Effect events (gated by the sound-effects option).
    void Go(bool play);
    void Finished(bool play);
    void CrowdClamping(bool play);
    void HiScore(bool play);
    void Counter(bool play);
    void Checkpoint(bool play);
    void Drifting(bool play);
    void Prize(bool play);
    void FxOpen(bool play);
    void GameOver(bool play);
    void TimeUp(bool play);
    void Flip(bool play);
    void TimeAlert(bool play);
    void TimeCounter(bool play);
    void Coin(bool play);
    void DriftEarned(bool play);
    // UI events (gated by the UI-sound option).
    void Unlock(bool play);
    void Upgrade(bool play);
    void Paint(bool play);
    void CourseSucceed(bool play);
    void CourseFailed(bool play);
    void LicensePassed(bool play);
    void BonusCarUnlocked(bool play);

    /// The music: fades up to its volume over 0.5 s when quieter, starts it when not playing.
    void SoundTrack(bool play);
    /// Ducks the music to `miktar` of its volume (slow) or restores it.
    void DecreaseLevelSoundtrackVolume(bool slow, float miktar);
    void OnVolumeChanged(float vol);
    void OnGamePaused(bool isPaused);
    /// Destroys the audio manager's object (the race does this when it returns to the menus).
    void StopAll();
    void GetOrgVolumes();

    // Hooks that do nothing: the finish of a licence race, an achievement, an ad opening.
    void GameOver() {}
    void AchievementUnlocked(bool play) { (void)play; }
    void SwitchAdSnapshot() {}
    void OnAdWillDisplay() {}

    /// Plays `clip` as the music from now on (designer volume `designerVolume`), fading it in
    /// when the manager runs; the same clip changes nothing.
    void ChangeSoundtrackClip(const std::shared_ptr<AudioClip>& clip, float designerVolume);

    /// Each source with its designer-volume field, in the order of the fields.
    struct Slot {
        const char* name;  // the field's name
        Ref<AudioSource> AudioController::*source;
        float AudioController::*orgVolume;
    };
    static const std::vector<Slot>& Slots();

    bool takesStepCallbacks() const override { return false; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    enum class Gate { Effects, UI };
    enum class Starts { UnlessPlaying, Overlapping, Restart, LoopsWhenPlaying };
    struct EventRule {
        const char* name;
        Gate gate;
        Starts starts;
        bool clearsMute;      // a closed gate (and, for the coins, a stop) clears the source's mute
        bool logsPlay = true; // the error line shows the argument
    };
    Routine Starting();
    /// Steps 1 to 3 of an event on `src`.
    void Play(AudioSource* src, float orgVolume, const EventRule& rule, bool play);
    /// Play inside the error boundary that logs "<message> Method: <name>(<play>)".
    void Guarded(Ref<AudioSource>& src, float orgVolume, const EventRule& rule, bool play);
    bool subscribed_ = false;
};
