#pragma once

/// Pauses the game while a platform screen (a full-screen ad, the services' leaderboard screen)
/// covers it, as a phone does when another activity comes to the front: the first Begin sends
/// OnApplicationPause(true) and holds the time scale at 0; the last End puts back the time scale
/// (the latest one the game asked for meanwhile) and sends OnApplicationPause(false).
/// Nested screens count; an engine shutdown ends the pause without messages.
class FullScreenPause {
public:
    static void Begin();
    static void End();
    /// True while at least one screen holds the pause.
    static bool active();
    /// Number of screens holding the pause.
    static int depth();
};
