#pragma once

/// The engine's clock as game code sees it. Gameplay reads time only from here.
/// Inside FixedUpdate, time() and deltaTime() read the fixed clock.
class Time {
public:
    /// Scaled seconds of the current frame (fixed step inside FixedUpdate), capped at maximumDeltaTime.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float dt);
    /// Scaled seconds since start (the fixed clock inside FixedUpdate).
    static float time();
    static float fixedTime();
    static float unscaledTime();
    static float realtimeSinceStartup();
    /// Scaled seconds since the last single scene load.
    static float timeSinceLevelLoad();
    static float smoothDeltaTime();
    static int frameCount();
    static float timeScale();
    /// 0 stops fixed steps and zeroes deltaTime.
    static void setTimeScale(float s);
    static int targetFrameRate();
    /// Frames per second the loop aims for; -1 or 0 runs unthrottled (headless: 60).
    static void setTargetFrameRate(int fps);
    static float maximumDeltaTime() { return 0.3333333f; }
    static bool inFixedTimeStep();

private:
    friend class Engine;
    friend class SceneManager;
    struct State {
        float deltaTime = 0, unscaledDeltaTime = 0, fixedDeltaTime = 0.02f;
        double time = 0, fixedTime = 0, unscaledTime = 0, realtime = 0, levelLoadTime = 0;
        float smoothDeltaTime = 0;
        int frameCount = 0;
        float timeScale = 1;
        int targetFrameRate = -1;
        bool inFixed = false;
    };
    static State& state();
};
