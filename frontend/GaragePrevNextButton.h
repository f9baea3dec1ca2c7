#pragma once
#include "engine/core/Behaviour.h"

enum class GarageButtonAction { Prev = 0, Next = 1 };

/// The garage's previous / next car button.
class GaragePrevNextButton : public Behaviour {
public:
    GarageButtonAction action = GarageButtonAction::Next;
    void OnClick();
};
