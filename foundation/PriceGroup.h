#pragma once
#include "foundation/PriceType.h"

/// A price in one currency.
struct PriceGroup {
    PriceType type = PriceType::Money;
    int amount = 0;
};
