#pragma once

class GameObject;
class LevelManager;
class UIKit;

/// The race's pause button, the pause overlay (pause, in-race options, tap to play).
class PauseUIBuilder {
public:
    static void Build(const UIKit& k, LevelManager& lm, GameObject* root, GameObject* playing);
};
