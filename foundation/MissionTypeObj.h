#pragma once
#include <string>

#include "foundation/MissionType.h"

/// The menu picture of one mission type.
struct MissionTypeObj {
    MissionType type = MissionType::Classic;
    std::string menuAtlas;
    std::string menuSpriteName;
};
