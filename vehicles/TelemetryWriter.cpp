/*
 * Turns a car's state into one line of JSON and appends it to the file held in file_. Line builds
 * the text without touching the file, while Write does nothing until Open has succeeded.
 */
#include "vehicles/TelemetryWriter.h"

#include <cmath>

#include "vehicles/VehicleController.h"

namespace {
// JSON has no NaN or infinity: such a value is written as null so the line stays valid.
std::string Num(float v) {
    if (!std::isfinite(v)) return "null";
    char buf[32];
    // Four significant digits: 1234.56 becomes 1235, and 12340 becomes 1.234e+04, which is still a
    // valid JSON number.
    std::snprintf(buf, sizeof buf, "%.4g", static_cast<double>(v));
    return buf;
}
}  // namespace

bool TelemetryWriter::Open(const std::string& path) {
    // Reopening must not leak the handle of the earlier file.
    Close();
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void TelemetryWriter::Close() {
    if (file_) std::fclose(file_);
    // Cleared so that the destructor's Close after an explicit one does nothing.
    file_ = nullptr;
}

std::string TelemetryWriter::Line(const VehicleController& car, float t) {
    const Vector3 p = car.Position();
    std::string s = "{\"t\":" + Num(t);
    s += ",\"speed_kmh\":" + Num(car.Speed() * 3.6f);
    s += ",\"gear\":" + std::to_string(car.engine.CurrentGear + 1);
    s += ",\"rpm\":" + Num(car.engine.RPM);
    s += ",\"grounded\":" + std::to_string(car.GroundedWheels());
    s += std::string(",\"drifting\":") + (car.IsDrifting() ? "true" : "false");
    s += ",\"skid\":" + Num(car.drift.SkidTotal);
    s += ",\"pos\":[" + Num(p.x) + "," + Num(p.y) + "," + Num(p.z) + "]";
    s += ",\"progress\":" + Num(car.ProgressDistance());
    s += std::string(",\"recovering\":") + (car.Recovering ? "true" : "false") + "}";
    return s;
}

void TelemetryWriter::Write(const VehicleController& car, float t) {
    if (!file_) return;
    const std::string line = Line(car, t);
    std::fputs(line.c_str(), file_);
    std::fputc('\n', file_);
}
