#pragma once

class GameObject;
class MenuTree;
class UIKit;

/// The menu's selection windows, built under the windows' parent (inactive until opened).
///
/// Wired already: the mode tiles open their windows (career -> seasons, licences -> licenses,
/// training and arena -> tracks), the season tiles open `events`, every window has its
/// "BackButton". The menu scene still has to:
/// - set MenuManager::seasonsPanel = seasons and MenuManager::eventsPanel = events;
/// - point its "PlayButton" (a MenuButton) at `modes` (windowUI = modes), and a licences entry,
///   if it has one, at `licenses` (a LicenseMapButton with a manual ScaleTweener on it pulses
///   while licence courses wait, as the licence mode tile does).
/// The tiles read the game manager's catalogues: build with GameManager::Instance set up.
/// Tile names: "ModeTile_<mode class>", "TrackTile_<scene>", "SeasonTile_<season id>",
/// "EventTile_<index in the season>", "LicenseTile_<vehicle class>".
struct MenuSelectionWindows {
    MenuTree* modes = nullptr;
    MenuTree* tracks = nullptr;
    MenuTree* seasons = nullptr;
    MenuTree* events = nullptr;
    MenuTree* licenses = nullptr;
};

/// Builds the mode, track, season, event and licence selection windows with their tiles, and
/// registers the tile templates ("TrackTile", "SeasonTile", "EventTile") their lists make.
class MenuSelectionBuilder {
public:
    static MenuSelectionWindows Build(const UIKit& kit, GameObject* windowsParent);
};
