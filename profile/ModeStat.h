#pragma once
#include <string>
#include <utility>

#include "profile/StatNode.h"

/// The statistics of one game-mode class, by its class name.
struct ModeStat {
    std::string mode;
    StatNode stats;

    ModeStat() = default;
    explicit ModeStat(std::string modeName) : mode(std::move(modeName)) {}
};
