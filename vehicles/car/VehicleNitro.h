#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Rigidbody;

/// A keyboard boost for testing cars: while the key is held (Acceleration) or when it goes down
/// (Impulse), pushes the car forward below a speed limit. Nothing in the game refers to it.
class VehicleNitro : public Behaviour {
public:
    enum class Mode { Acceleration = 0, Impulse = 1 };
    Mode mode = Mode::Acceleration;
    float value = 10;        // m/s² (Acceleration) or m/s (Impulse)
    float maxVelocity = 50;  // m/s
    std::string key = "N";
    Ref<Rigidbody> rb;

    /// The key state this component reads (the keyboard unless a test sets it).
    bool keyHeld = false;
    bool keyDown = false;

protected:
    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;
};
