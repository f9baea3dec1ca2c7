#pragma once

class GameObject;
class LevelManager;
class UIKit;

/// The race HUD: rank, time, best score, countdown, cup thresholds, drift total, checkpoints,
/// the speedometer, the arena radar, the start hint, the drift panel, the wrong-way sign and
/// the 3D cup's picture.
class HudBuilder {
public:
    /// Centre line of the drift panel; centre and size of the speedometer (UI units).
    static constexpr int kDriftPanelY = 235;
    static constexpr int kMeterX = -475, kMeterY = -190, kMeterSize = 220;

    static void Build(const UIKit& k, LevelManager& lm, GameObject* playing);
};
