#pragma once

class GameObject;
class LevelManager;
class UIKit;

/// The race HUD: time, rank, drift total, checkpoints, the drift panel and the wrong-way sign.
class HudBuilder {
public:
    static void Build(const UIKit& k, LevelManager& lm, GameObject* playing);
};
