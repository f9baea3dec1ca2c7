#pragma once

class VehicleController;

namespace CarModules {

/// Base of the car's modules: small plain objects owned by the vehicle controller, each with one
/// job, ticked by the controller (physics step or frame). `car` is the owning controller; a
/// module never outlives it.
class CarModule {
public:
    bool Inited = false;
    bool Enabled = false;
    VehicleController* car = nullptr;

    virtual ~CarModule() = default;
    /// Switches the module; each module decides what it skips while disabled.
    virtual void SetEnabled(bool enable) { Enabled = enable; }
    /// Binds the module to its car (once; again only when the car it had is gone).
    virtual void Initialize(VehicleController* car);
    /// One tick, deltaTime in seconds.
    virtual void Update(float deltaTime) = 0;
    /// Resets the module's state.
    virtual void Clear() = 0;
    /// Set-up time hook: stores the car (overrides find their child objects).
    virtual void OnValidate(VehicleController* car_) { car = car_; }
};

}  // namespace CarModules
