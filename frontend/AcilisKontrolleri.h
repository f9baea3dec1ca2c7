#pragma once
#include "engine/core/Behaviour.h"

/// The menu scene's first-frame set-up: resets the game state for a new selection.
class AcilisKontrolleri : public Behaviour {
protected:
    void Start() override;
};
