#pragma once
#include "foundation/ModeCore.h"

/// One catalogue asset of a game mode.
struct ModeObj {
    ModeCore modeCore;
};
