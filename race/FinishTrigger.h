#pragma once
#include "engine/core/Behaviour.h"
#include "engine/physics/ContactHandler.h"

/// The finish line. In a race a car body crossing it ends the race; on a brake course it is the
/// stop box instead: it counts the player's wheels inside and judges the stop.
class FinishTrigger : public Behaviour, public ContactHandler {
public:
    int wheels = 0;  // wheels inside the box on a brake course

    bool takesStepCallbacks() const override { return false; }
    /// Whether the current race is a licence brake course.
    static bool IsBrakeCourse();
    /// Whether the collider belongs to a car (its object or a parent carries a controller).
    static bool IsCarBody(const Collider* other);
    /// Whether the player's slot plays a recorded run back.
    static bool PlayerReplaying();

protected:
    void OnEnable() override { wheels = 0; }
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerStay(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
};
