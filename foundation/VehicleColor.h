#pragma once
#include <string>

#include "engine/core/Color.h"
#include "foundation/PriceType.h"

/// A body colour of a car.
struct VehicleColor {
    std::string id;
    Color color = Color::black();
    Color buttonColor = Color::black();
    int price = 0;
    PriceType priceType = PriceType::Money;
};
