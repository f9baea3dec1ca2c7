#pragma once
#include "foundation/Mode.h"

/// A timed race on a track against the cup times.
class Training : public Mode {
public:
    explicit Training(const ModeCore* core) : Mode(core) {}
    Training(const Track& track, const ModeCore* core) : Mode(track, core) {}
    ModeClass modeClass() const override { return ModeClass::Training; }
};
