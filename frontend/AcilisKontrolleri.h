#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Oyunlarimiz;

/// The menu scene's first-frame set-up, run every time the menu opens: resets the game state
/// for a new selection, opens the main screen (or, back from a career race, the season's
/// events), asks for the promoted games and completes the advertising start-up when the
/// opening did not.
class AcilisKontrolleri : public Behaviour {
public:
    Ref<Oyunlarimiz> oyunlarimiz;

protected:
    void Start() override;

private:
    Routine Opening();
};
