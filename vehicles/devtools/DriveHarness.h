#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "vehicles/devtools/TelemetryWriter.h"

class CarAntiRollBar;
class ChaseCamera;
class VehicleController;
struct AllSettings;

/// Drives the player's car on a loaded track scene without the race around it: spawns the car
/// at the first spawn point with a chase camera, steps it as the racer slot would (controller
/// each physics step and frame, anti-roll bar after the controller) and writes telemetry.
class DriveHarness : public Behaviour {
public:
    struct Options {
        std::string vehicleId;      // empty: the settings' default vehicle
        std::string telemetryPath;  // empty: no telemetry
        bool camera = true;         // add the chase camera
    };

    /// Spawns and starts the car on the active scene; null (with an error line) when the
    /// vehicle is unknown, the scene has no spawn point or telemetry cannot be written.
    static DriveHarness* Start(const Options& options);

    Ref<VehicleController> car;
    Ref<CarAntiRollBar> antiRollBar;
    Ref<ChaseCamera> camera;
    TelemetryWriter telemetry;

    /// Steps before the car's wheels (VehicleController::kSlotExecutionOrder).
    int executionOrder() const override;

protected:
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override { telemetry.Close(); }
};
