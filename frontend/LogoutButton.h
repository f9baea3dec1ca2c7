#pragma once
#include "engine/core/Behaviour.h"
#include "foundation/SocialMediaName.h"

/// A sign-out button: signs its media out, and half a second later announces the player as
/// logged out so the profile screen chooses its window again.
class LogoutButton : public Behaviour {
public:
    static constexpr const char* kDecide = "Decide";
    static constexpr float kDecideDelay = 0.5f;

    SocialMediaName media = SocialMediaName::GameServices;

    /// Signs out and schedules Decide (a pending one is replaced).
    void OnClick();
    /// Raises the logged-in event with false.
    void Decide();

    bool takesStepCallbacks() const override { return false; }
};
