#pragma once
#include "foundation/Mode.h"

/// A mode class that only selects the off-road loading background; no builder creates it.
class Offroad : public Mode {
public:
    ModeClass modeClass() const override { return ModeClass::Offroad; }
};
