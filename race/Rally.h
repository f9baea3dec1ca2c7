#pragma once
#include "foundation/Mode.h"

/// A mode class that only selects the rally loading background; no builder creates it.
class Rally : public Mode {
public:
    ModeClass modeClass() const override { return ModeClass::Rally; }
};
