#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "vehicles/devtools/TelemetryWriter.h"

/// Writes the telemetry of the race's player car: one line per physics step, taken right after
/// the race has stepped the car's controller and before its wheels, as the drive harness does.
/// Lives across scene loads; writes while a level manager has a player car.
class RaceTelemetry : public Behaviour {
public:
    /// A persistent object writing to path; null when the file cannot be opened (error says why).
    static RaceTelemetry* Create(const std::string& path, std::string& error);

    TelemetryWriter telemetry;

    /// Just after the racer slots (VehicleController::kSlotExecutionOrder), before the wheels.
    int executionOrder() const override;

protected:
    void FixedUpdate() override;
    void OnDestroy() override { telemetry.Close(); }
};
