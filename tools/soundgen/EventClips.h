#pragma once
#include "tools/soundgen/ClipSet.h"

/// The race and menu event sounds: start lights, finish, crowd, timers, rewards, garage actions,
/// licence results and UI clicks.
class EventClips {
public:
    static void AddAll(ClipSet& set);
};
