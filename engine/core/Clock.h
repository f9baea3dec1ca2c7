#pragma once
#include <memory>

/// Source of real time for the frame loop. Injectable so headless runs are deterministic.
class Clock {
public:
    virtual ~Clock() = default;
    /// Seconds since the clock started.
    virtual double Now() = 0;
    /// Called at the start of each frame with the target frame time (0 = unthrottled);
    /// returns the new Now().
    virtual double BeginFrame(double targetFrameSeconds) = 0;
};

/// Wall clock; sleeps to hold the target frame rate.
class SystemClock final : public Clock {
public:
    SystemClock();
    double Now() override;
    double BeginFrame(double targetFrameSeconds) override;

private:
    double start_;
    double lastFrame_ = 0;
};

/// Deterministic clock: every frame advances exactly `step` seconds (default: the target frame
/// time, 1/60 when unthrottled), whatever the CPU does.
class HeadlessClock final : public Clock {
public:
    explicit HeadlessClock(double step = 0.0) : step_(step) {}
    double Now() override { return now_; }
    double BeginFrame(double targetFrameSeconds) override;
    /// Fixes the step (seconds per frame); 0 follows the target frame rate.
    void setStep(double s) { step_ = s; }
    double step() const { return step_; }

private:
    double step_;
    double now_ = 0;
};
