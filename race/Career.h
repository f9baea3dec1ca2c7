#pragma once
#include "foundation/Mode.h"

/// A race of a career season event.
class Career : public Mode {
public:
    explicit Career(const ModeCore* core) : Mode(core) {}
    Career(CareerEvent& careerEvent, const ModeCore* core) : Mode(careerEvent, core) {}
    ModeClass modeClass() const override { return ModeClass::Career; }
};
