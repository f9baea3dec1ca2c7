#pragma once
#include <vector>

class GameObject;
class MenuTree;
class Oyunlarimiz;
class UIKit;

/// The menu's game-services screens: the profile window (signed-in or guest) with sign-in and sign-out, the services switch of the options, the leaderboards by score type and track, and the achievement list.
class ServicesUIBuilder {
public:
    /// Builds the windows under `windows`, their entry buttons on `mainMenu` and the switch on
    /// `options`; returns the windows.
    static std::vector<MenuTree*> Build(const UIKit& k, GameObject* windows, MenuTree* mainMenu, MenuTree* options);
};
