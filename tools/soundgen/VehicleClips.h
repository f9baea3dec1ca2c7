#pragma once
#include "tools/soundgen/ClipSet.h"

/// The car's sounds: engine layers at known reference rpm, forced induction, shifts, exhaust
/// pops, tyre squeal and crash.
class VehicleClips {
public:
    static void AddAll(ClipSet& set);
};
