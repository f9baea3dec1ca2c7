#include "vehicles/car/CarModule.h"

#include "vehicles/car/CarModule.h"

namespace CarModules {

void CarModule::Initialize(VehicleController* car_) {
    // The owner holds its modules, so a bound car is alive for as long as the module is.
    if (Inited && car) return;
    car = car_;
    Inited = true;
}

}  // namespace CarModules
