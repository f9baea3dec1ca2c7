#pragma once
#include "foundation/Mode.h"

/// A mode class that only selects the asphalt loading background; no builder creates it.
class Asphalt : public Mode {
public:
    ModeClass modeClass() const override { return ModeClass::Asphalt; }
};
