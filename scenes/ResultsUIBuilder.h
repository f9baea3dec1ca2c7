#pragma once

class GameObject;
class LevelManager;
class UIKit;

/// The race's time-up window and its results window with the level manager's buttons.
class ResultsUIBuilder {
public:
    static void Build(const UIKit& k, LevelManager& lm, GameObject* root);
};
