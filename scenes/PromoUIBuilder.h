#pragma once

class GameObject;
class MenuTree;
class MesajButon;
class Oyunlarimiz;
class OyunlarimizListe;
class UIKit;

/// The menu's server messages button with its badge, and the promoted games' banner window.
class PromoUIBuilder {
public:
    /// Object names for the input script's `tap NAME`.
    static constexpr const char* kMessagesButton = "MessagesButton";
    static constexpr const char* kMessagesBadge = "MessagesBadge";
    static constexpr const char* kBannerWindow = "PromoBanner";
    static constexpr const char* kBannerPicture = "PromoBannerPicture";
    static constexpr const char* kBannerClose = "PromoBannerClose";

    /// What Build made (for tests).
    struct Built {
        MesajButon* messages = nullptr;
        OyunlarimizListe* banner = nullptr;
    };

    /// Builds the message button on `mainMenu` and the banner window under `root` (hidden,
    /// above the windows, below the pop-up), bound to `promo`.
    static Built Build(const UIKit& k, GameObject* root, MenuTree* mainMenu, Oyunlarimiz* promo);
    /// The message button with its badge on `parent` at (x, y).
    static MesajButon* BuildMessagesButton(const UIKit& k, GameObject* parent, float x, float y);
    /// The banner window under `root`, hidden.
    static OyunlarimizListe* BuildBanner(const UIKit& k, GameObject* root);
};
