#pragma once
#include "foundation/SocialMediaName.h"
#include "foundation/UISwitchButton.h"

/// The options' game-services switch: mirrors the sign-in state while shown; flipped on, it
/// starts the login chain (it turns on when the sign-in has finished); flipped off while signed
/// in, it shows off at once and signs out.
class GameServicesSwitch : public UISwitchButton {
public:
    /// Signs in or out (a mostly horizontal drag reaches here through the base's drag).
    void OnClick() override;
    /// Follows the sign-in event: shows the services' new state with the switch sound.
    void OnServiceLoggedIn(SocialMediaName media, bool isLoggedIn);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
