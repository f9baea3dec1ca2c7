#pragma once
#include "engine/core/Behaviour.h"

/// Named sound events of the race and the menus, music and volume.
class AudioController : public Behaviour {
public:
    static inline AudioController* Instance = nullptr;
    /// The achievement jingle; silent until the sound bank is wired.
    void AchievementUnlocked(bool play) { (void)play; }

protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};
