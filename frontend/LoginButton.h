#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/SocialMediaName.h"

class Button;

/// A sign-in button: a click starts the profile's login chain for its service. Disabled while
/// any login runs; a game-services button shown while the player is signed in there saves the
/// options and hides itself.
class LoginButton : public Behaviour {
public:
    SocialMediaName service = SocialMediaName::GameServices;

    /// The button on this object (looked up on first use).
    Button* button();
    /// Logs in when this object is active and the component enabled.
    void OnClick();
    /// Starts the login chain for the service, without follow-up actions.
    void Login();

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    Ref<Button> m_button;
};
