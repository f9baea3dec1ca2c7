#pragma once

class GameObject;
class LevelManager;

/// Builds a race scene's UI with the widget kit and hands its parts to the level manager's
/// UI fields: the in-game panel (playing and replay groups, one control layout per control
/// scheme, HUD labels, drift panel, wrong-way sign, corner-sign pictures), the start lights,
/// the time-up and results windows, the licence windows and the fade cover. Laid out to read at 16:9 and 4:3.
class LevelUIBuilder {
public:
    /// Creates the UI root "UI Root" with `startLights` lights; returns the root.
    static GameObject* Build(LevelManager& lm, int startLights);
};
