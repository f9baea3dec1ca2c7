#pragma once
#include <cstdio>
#include <string>

class VehicleController;

/// Writes one JSON object per line per physics step of a car: t (s), speed_kmh, gear (1 =
/// first), rpm, grounded (wheels), drifting, skid, pos [x, y, z], progress (m), recovering.
class TelemetryWriter {
public:
    TelemetryWriter() = default;
    TelemetryWriter(const TelemetryWriter&) = delete;
    TelemetryWriter& operator=(const TelemetryWriter&) = delete;
    ~TelemetryWriter() { Close(); }

    /// Opens (truncates) the file; false when it cannot be written.
    bool Open(const std::string& path);
    void Close();
    bool isOpen() const { return file_ != nullptr; }
    /// One line for the car at game time t (seconds).
    void Write(const VehicleController& car, float t);
    /// The line Write would write, without the newline.
    static std::string Line(const VehicleController& car, float t);

private:
    std::FILE* file_ = nullptr;
};
