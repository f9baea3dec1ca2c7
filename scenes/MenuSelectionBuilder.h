#pragma once

class GameObject;
class MenuTree;
class UIKit;

/// The menu's selection windows, built under the windows' parent (inactive until opened).
struct MenuSelectionWindows {
    MenuTree* modes = nullptr;
    MenuTree* tracks = nullptr;
    MenuTree* seasons = nullptr;
    MenuTree* events = nullptr;
    MenuTree* licenses = nullptr;
};

/// Builds the mode, track, season, event and licence selection windows with their tiles.
class MenuSelectionBuilder {
public:
    static MenuSelectionWindows Build(const UIKit& kit, GameObject* windowsParent);
};
