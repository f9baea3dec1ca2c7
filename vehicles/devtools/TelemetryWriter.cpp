/*
 * Turns a car's state into one line of JSON per call and appends it to a file. The first error is
 * kept: it stops further writes, and Close still reports it once the file is gone. Open closes any
 * previous file and clears the old error.
 */
#include "vehicles/devtools/TelemetryWriter.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "vehicles/car/VehicleController.h"

namespace {
// JSON has no NaN or infinity: such a value is written as null so the line stays valid.
std::string Num(float v) {
    if (!std::isfinite(v)) return "null";
    char buf[32];
    // Four significant digits: 1234.56 becomes 1235 and 12345.6 becomes 1.235e+04, which is still
    // a valid JSON number.
    std::snprintf(buf, sizeof buf, "%.4g", static_cast<double>(v));
    return buf;
}
}  // namespace

bool TelemetryWriter::Open(const std::string& path) {
    Close();
    path_ = path;
    error_.clear();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) Fail();
    return file_ != nullptr;
}

void TelemetryWriter::Fail() {
    // Later failures do not replace the first reason. Call this straight after the failing call,
    // before errno can change.
    if (error_.empty()) error_ = std::strerror(errno);
}

bool TelemetryWriter::Close() {
    if (file_) {
        // The buffered tail is written here: a full disk often shows first at this flush.
        if (std::fflush(file_) != 0) Fail();
        // Runs even after a failed flush, so the handle is released either way.
        if (std::fclose(file_) != 0) Fail();
        file_ = nullptr;
    }
    return error_.empty();
}

std::string TelemetryWriter::Line(const VehicleController& car, float t) {
    const Vector3 p = car.Position();
    std::string s = "{\"t\":" + Num(t);
    s += ",\"speed_kmh\":" + Num(car.Speed() * 3.6f);
    // CurrentGear counts from 0, so a stored 0 is written as gear 1.
    s += ",\"gear\":" + std::to_string(car.engine.CurrentGear + 1);
    s += ",\"rpm\":" + Num(car.engine.RPM);
    s += ",\"grounded\":" + std::to_string(car.GroundedWheels());
    s += std::string(",\"drifting\":") + (car.IsDrifting() ? "true" : "false");
    s += ",\"skid\":" + Num(car.drift.SkidTotal);
    s += ",\"pos\":[" + Num(p.x) + "," + Num(p.y) + "," + Num(p.z) + "]";
    s += ",\"progress\":" + Num(car.ProgressDistance());
    s += std::string(",\"recovering\":") + (car.Recovering ? "true" : "false");
    s += ",\"offroad_hits\":" + std::to_string(car.OffroadHits);
    s += ",\"hit_speed\":" + Num(car.LastOffroadHitSpeed) + "}";
    return s;
}

void TelemetryWriter::Write(const VehicleController& car, float t) {
    if (!file_ || !error_.empty()) return;
    const std::string line = Line(car, t) + "\n";
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) Fail();
}
