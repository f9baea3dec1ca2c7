#pragma once

/// Layer numbers the game's physics and triggers compare against, looked up by name once.
/// A name the project does not define yields -1.
class Layers {
public:
    static int roadLayer, opponent, ghost, playerLayer, aiLayer, aiRefreshLayer, playerRefreshLayer, UI, waypoint,
        lapTrigger, offroad, defaultLayer, car, replayCameraTrigger, wheel, onlyPlayerInteraction, plant, duba;

    /// Looks every layer up by name (again after the layer names change).
    static void Init();
    static bool isPlayerLayer(int layer);
};
