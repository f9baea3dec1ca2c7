#pragma once
#include <memory>

#include "engine/core/Behaviour.h"

class AudioClip;

/// Gives every button below its object the same touch sound. The scene builder calls OnValidate
/// once the panel's buttons are in place; nothing happens while the game runs.
class ButtonSound : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;

    /// Every button below (inactive ones too) gets a PlayUISound if it has none, playing `clip`.
    void OnValidate();

    bool takesStepCallbacks() const override { return false; }
};
