#pragma once
#include <vector>

class GameObject;
class MenuTree;
class Oyunlarimiz;
class UIKit;

/// The menu's account screen: the sync window with its progress and recover pages and the button on the main screen that opens it.
class AccountUIBuilder {
public:
    /// Builds the windows under `windows` and their entry buttons on `mainMenu`; returns the windows.
    static std::vector<MenuTree*> Build(const UIKit& k, GameObject* windows, MenuTree* mainMenu);
};
