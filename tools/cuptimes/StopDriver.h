#pragma once

/// Drives a brake course's stop for the cup-time runs: full throttle while the car is well
/// short of the stop box, then the brake along a falling speed profile so that the car comes to
/// rest with its centre near the box's centre. The driving assist steers meanwhile. It works
/// the keys of the game's input, once per frame, from the moment the course runs.
class StopDriver {
public:
    /// Deceleration the profile asks for, m/s^2 (well within what every car manages on snow).
    static constexpr float kDeceleration = 3.0f;

    StopDriver();
    ~StopDriver();
    StopDriver(const StopDriver&) = delete;
    StopDriver& operator=(const StopDriver&) = delete;

private:
    void Step();
    void Press(const char* key, bool down);

    int hook_ = 0;
    bool up_ = false, down_ = false;
};
