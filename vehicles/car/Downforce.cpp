/*
 * Scaling by mass makes the added acceleration independent of weight: force 2, 1200 kg and speed
 * factor 0.5 give 1200 N.
 */
#include "vehicles/car/Downforce.h"

#include "engine/physics/Rigidbody.h"
#include "vehicles/car/VehicleController.h"

namespace CarModules {

void Downforce::Update(float deltaTime) {
    (void)deltaTime;
    if (!Inited || !car) return;
    Rigidbody* rb = car->Rigid.get();
    if (!rb) return;
    rb->AddForce(-car->transform()->up() * (force * rb->mass() * car->SpeedFactor()));
}

}  // namespace CarModules
