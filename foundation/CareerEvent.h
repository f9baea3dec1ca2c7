#pragma once
#include <memory>
#include <string>

#include "foundation/LevelValues.h"

/// One event of a career season with the race's set-up values.
struct CareerEvent {
    std::string id;
    std::string seasonId;
    int vehicleLevel = 0;    // the car level the event requires
    bool completed = false;  // mirror of the player's progress
    /// Shared with the career mode object that races the event (it writes into it).
    std::shared_ptr<LevelValues> levelValues = std::make_shared<LevelValues>();
};
