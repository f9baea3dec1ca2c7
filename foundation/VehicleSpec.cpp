/*
 * Copies one upgrade step onto another; the technical part goes through its own Clone, so both
 * then share one motor curve.
 */
#include "foundation/VehicleSpec.h"

void VehicleSpec::Clone(const VehicleSpec& defaultSpec) {
    technicSpec.Clone(defaultSpec.technicSpec);
    price = defaultSpec.price;
    priceType = defaultSpec.priceType;
    garageEngine = defaultSpec.garageEngine;
    garageTorque = defaultSpec.garageTorque;
    garageTire = defaultSpec.garageTire;
    garageChasis = defaultSpec.garageChasis;
}
