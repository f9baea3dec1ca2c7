#pragma once
#include <string>

#include "foundation/PriceType.h"
#include "foundation/VehicleLevelSpec.h"

/// One upgrade step of a car: its technical values, its price and the garage's spec texts.
class VehicleSpec {
public:
    VehicleLevelSpec technicSpec;
    int price = 0;
    PriceType priceType = PriceType::Money;
    std::string garageEngine = "0";
    std::string garageTorque = "0";
    std::string garageTire = "0";
    std::string garageChasis = "0";

    /// Copies the other step's technical values, price, price type and garage texts into this one.
    void Clone(const VehicleSpec& defaultSpec);
};
