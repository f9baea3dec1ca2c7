#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GameObject;
class GridLayout;

/// The profile screen: shows the user window when the profile has logged in to the profile
/// server (its client id is set), else the guest window; chooses again whenever the logged-in
/// event arrives while it shows.
class UserProfileMainUI : public Behaviour {
public:
    Ref<GameObject> userInfoWindow;
    Ref<GameObject> guestInfoWindow;
    Ref<GameObject> friendsWindow;
    /// The grid among the children (found each time the screen is enabled).
    Ref<GridLayout> grid;

    /// Shows exactly one of the two windows and lays the grid out again.
    void Decide();
    /// Handler of the logged-in event (the argument is not used).
    void OnLoggedIn(bool isLoggedIn);
    /// Shows the friends window afresh (deactivated, then activated).
    void RefreshFriends();

    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};
