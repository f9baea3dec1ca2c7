#pragma once
#include <string>
#include <tuple>
#include <utility>

#include "engine/save/FieldTable.h"
#include "profile/StatNode.h"

/// The statistics of one game-mode class, by its class name.
struct ModeStat {
    std::string mode;
    StatNode stats;

    ModeStat() = default;
    explicit ModeStat(std::string modeName) : mode(std::move(modeName)) {}

    static constexpr auto Fields() {
        return std::tuple{MakeField("mode", &ModeStat::mode), MakeField("stats", &ModeStat::stats)};
    }
};
