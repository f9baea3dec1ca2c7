#pragma once
#include "foundation/Mode.h"

/// A drift race on a track with checkpoints and a countdown.
class Arena : public Mode {
public:
    explicit Arena(const ModeCore* core) : Mode(core) {}
    Arena(const Track& track, const ModeCore* core) : Mode(track, core) {}
    ModeClass modeClass() const override { return ModeClass::Arena; }
};
