#pragma once
#include <string>
#include <vector>

/// One call the game made into a simulated service: operation name, arguments as texts and the
/// engine's real time of the call in seconds.
struct CallRecord {
    std::string operation;
    std::vector<std::string> args;
    double time = 0;
};
