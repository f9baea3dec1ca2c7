#pragma once

/// Application-level controls game code uses.
class Application {
public:
    /// Asks the frame loop to stop after this frame.
    static void Quit();
    /// True while the frame loop is running.
    static bool isPlaying();
    /// Tells every behaviour the application was paused or resumed (OnApplicationPause).
    static void SendPause(bool paused);
    static void SendFocus(bool focused);
};
