#pragma once
#include <vector>

class GameObject;
class MenuTree;
class Oyunlarimiz;
class UIKit;

/// The menu's server messages button with its badge, and the promoted games' banner window.
class PromoUIBuilder {
public:
    /// Builds the message button on `mainMenu` and the banner window under `root`, bound to `promo`.
    static void Build(const UIKit& k, GameObject* root, MenuTree* mainMenu, Oyunlarimiz* promo);
};
