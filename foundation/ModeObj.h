#pragma once
#include "race/ModeCore.h"

/// One catalogue asset of a game mode.
struct ModeObj {
    ModeCore modeCore;
};
