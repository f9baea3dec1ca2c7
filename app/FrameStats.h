#pragma once
#include <chrono>
#include <string>
#include <vector>

/// The wall-clock time of every frame of a run, from its input poll to its end, for the
/// program's frame-time figures (--frame-stats FILE).
class FrameStats {
public:
    /// Hooks the engine's first and last phases; Stop removes the hooks.
    void Start();
    void Stop();

    /// Frame times in milliseconds, in order.
    const std::vector<double>& frames() const { return frames_; }
    /// The value below which `fraction` of the frames lie (nearest rank); 0 without frames.
    double Percentile(double fraction) const;
    /// Writes {"frames", "mean_ms", "median_ms", "p99_ms", "max_ms"} as JSON; false (with
    /// `error`) when the file cannot be written.
    bool Write(const std::string& path, std::string& error) const;

private:
    std::vector<double> frames_;
    std::chrono::steady_clock::time_point begin_;
    bool inFrame_ = false;
    int startHook_ = -1;
    int endHook_ = -1;
};
