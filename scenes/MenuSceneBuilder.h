#pragma once

class GameContent;
class GameObject;
class MenuManager;
class UIKit;

/// The menu scene: a lit 3D backdrop with its camera, the menu manager and the opening
/// controller, and the UI (title and money bar, the main menu, the options window, the mode,
/// track, season, event and licence selection, the garage window, the pop-up and the top
/// message, the loading overlay with the race-loading screen).
class MenuSceneBuilder {
public:
    /// Builds the menu scene into the scene being loaded.
    static void Build(const GameContent& content);
    /// The opening scene's loading screen: a title and the loading label bound to the opening
    /// routine on `introLoading`'s object.
    static void BuildIntroScreen(GameObject* introLoading);
};
