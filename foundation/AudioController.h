#pragma once
#include "engine/core/Behaviour.h"

/// Named sound events of the race and the menus, music and volume. The race calls these by
/// name; until the sound bank is wired they play nothing (no source, no clip: the first step
/// of every event returns).
class AudioController : public Behaviour {
public:
    static inline AudioController* Instance = nullptr;

    void Go(bool play) { (void)play; }
    void Finished(bool play) { (void)play; }
    void CrowdClamping(bool play) { (void)play; }
    void Drifting(bool play) { (void)play; }
    void GameOver(bool play) { (void)play; }
    /// Called at the finish and when a licence race ends; does nothing.
    void GameOver() {}
    void TimeUp(bool play) { (void)play; }
    void TimeCounter(bool play) { (void)play; }
    void Checkpoint(bool play) { (void)play; }
    void TimeAlert(bool play) { (void)play; }
    void DecreaseLevelSoundtrackVolume(bool slow, float miktar) {
        (void)slow;
        (void)miktar;
    }
    /// The ticking of the animated counters while they count (stand-in: remembers whether it is on).
    void Counter(bool play) { counterPlaying_ = play; }
    bool counterPlaying() const { return counterPlaying_; }
    /// The coin sound of a money roll (stand-in: counts the starts).
    void Coin(bool play) {
        if (play) ++coinStarts_;
    }
    int coinStarts() const { return coinStarts_; }
    /// Destroys the audio manager's object (the race does this when it returns to the menus).
    void StopAll();
    /// The achievement jingle; does nothing.
    void AchievementUnlocked(bool play) { (void)play; }
    /// Garage sounds: a panel opening, a car bought, the upgrade loop, a paint chosen; they do nothing yet.
    void FxOpen() {}
    void Unlock() {}
    void Upgrade(bool play) { (void)play; }
    void Paint() {}

protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

private:
    bool counterPlaying_ = false;
    int coinStarts_ = 0;
};
