#pragma once

class GameObject;
class MenuTree;
class UIKit;

/// The reward widgets: the menu's free-coins button and the opening's daily-reward window.
class RewardsUIBuilder {
public:
    /// Object names of the buttons (the input script's `tap NAME`).
    static constexpr const char* kFreeCoinsButton = "FreeCoinsButton";
    static constexpr const char* kClaimButton = "DailyRewardClaim";
    /// The day tile's template.
    static constexpr const char* kDayTilePrefab = "DailyRewardTile";

    /// The free-coins button on the main screen.
    static void BuildMenu(const UIKit& k, GameObject* root, MenuTree* mainMenu);
    /// The daily-reward window under the opening screen `screenRoot`, inactive; returns it (the
    /// opening routine opens it and waits until it closes).
    static GameObject* BuildDailyRewards(const UIKit& k, GameObject* screenRoot);
};
