#pragma once
#include <string>

/// The reward a rewarded video grants when it has been watched.
struct AdReward {
    std::string type;
    double amount = 0;
};
