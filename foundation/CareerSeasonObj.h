#pragma once
#include <memory>
#include <string>

#include "foundation/Season.h"

/// One catalogue asset of a career season; its season may be missing.
struct CareerSeasonObj {
    std::unique_ptr<Season> season;
    std::string mAtlas;
    std::string mSpriteName;
};
