#pragma once
#include "foundation/AssetsDB.h"
#include "foundation/GameSetter.h"
#include "foundation/UserOptions.h"

/// The settings record: tunables, the default player options and the content databases.
struct AllSettings {
    GameSetter gameSettings;
    UserOptions options;  // the options a new profile copies
    AssetsDB assets;
};
