#pragma once
#include <cstdio>
#include <string>

class VehicleController;

/// Writes one JSON object per line per physics step of a car: t (s), speed_kmh, gear (1 =
/// first), rpm, grounded (wheels), drifting, skid, pos [x, y, z], progress (m), recovering,
/// offroad_hits (off-road collisions begun so far) and hit_speed (the last one's relative speed, m/s).
class TelemetryWriter {
public:
    TelemetryWriter() = default;
    TelemetryWriter(const TelemetryWriter&) = delete;
    TelemetryWriter& operator=(const TelemetryWriter&) = delete;
    ~TelemetryWriter() { Close(); }

    /// Opens (truncates) the file; false when it cannot be written (error() says why).
    bool Open(const std::string& path);
    /// Flushes and closes; false when this or any earlier write failed. Safe to call twice.
    bool Close();
    bool isOpen() const { return file_ != nullptr; }
    /// One line for the car at game time t (seconds); after a failed write nothing more is written.
    void Write(const VehicleController& car, float t);
    /// The reason of the first failed open, write, flush or close; empty while all succeeded.
    const std::string& error() const { return error_; }
    /// The file given to the last Open.
    const std::string& path() const { return path_; }
    /// The line Write would write, without the newline.
    static std::string Line(const VehicleController& car, float t);

private:
    void Fail();

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string error_;
};
