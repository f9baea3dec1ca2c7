#pragma once
#include "engine/core/Vector3.h"
#include "vehicles/car/CarModule.h"

class Collision;

namespace CarModules {

/// The car's visual effects (sparks, dust, lights). Until the effects module is built this only
/// remembers the last scrape it was told about.
class Visuals : public CarModule {
public:
    int scrapeCount = 0;
    Vector3 lastScrapePoint;
    bool dustShown = true;  // the wheels' dust particles (hidden in the driver's view)

    /// Shows or hides the dust particles.
    void SetActive(bool show) { dustShown = show; }

    void SetEnabled(bool enable) override { CarModule::SetEnabled(enable); }
    void Initialize(VehicleController* car) override { CarModule::Initialize(car); }
    void Update(float deltaTime) override { (void)deltaTime; }
    void Clear() override {}
    /// A contact with an obstacle lasts (sparks).
    void Scraping(const Collision& collision);
};

}  // namespace CarModules
