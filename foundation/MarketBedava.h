#pragma once
#include <string>

/// A free reward operation offered in the market: names a free operation of the player records.
struct MarketBedava {
    std::string enumTip;
};
