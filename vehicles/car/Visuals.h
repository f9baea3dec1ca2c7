#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "vehicles/car/CarModule.h"

class Collision;

namespace CarModules {

/// The car's visual effects: brake-light glow, exhaust puffs at gear changes, body dust and
/// rear-tyre dust that follow the car's speed, the fog light the track asks for, and sparks where
/// the car grinds along an off-road obstacle. The particle templates and colours come from the
/// current track; every effect whose car object or template is missing is left out. Nothing is
/// spawned while racing: the particle systems are made at set-up, the spark is the level's pooled one.
class Visuals : public CarModule {
public:
    /// Brake-light colour when braking. The default keeps the designer's original values (above
    /// 1); our car templates set it in 0..1 (CarTemplateTuning).
    Color stopsOnColor{212, 112, 112, 255};
    bool exhaustExists = false;
    std::vector<Ref<ParticleSystem>> exhaustParticles;
    /// The car's own copy of the brake-light material (cloned, so one car's glow is its own).
    MaterialPtr stopMaterial;
    Ref<ParticleSystem> dustBodyParticle;
    Color dustBodyMinColor, dustBodyMaxColor;
    float defaultDustSize = 0;
    float defaultTireParticleRate = 0;
    float bodyParticleForce = 40;
    float deltaTime = 0;
    int _Color = 0;
    bool tireParticlesOk = false;
    std::vector<Ref<ParticleSystem>> tireParitcles;
    bool active = true;    // dust shown (false in the driver's view)
    float lastScrape = 0;  // engine time before which no new scrape effect starts
    Ref<GameObject> cam;

    void Initialize(VehicleController* car) override;
    void Update(float deltaTime) override;
    void SetEnabled(bool enable) override;
    /// Brake-light colour cleared (transparent black).
    void Clear() override;
    /// Shows or hides both dusts (hidden in the driver's view).
    void SetActive(bool active);
    /// A contact with an obstacle lasts: sparks at most every 0.5 s, against off-road objects.
    void Scraping(const Collision& collision);

    void UpdateStops();
    void UpdateExhaust();
    void UpdateBodyDust();
    /// Tyre dust at the car's speed (val -1) or off (any other value).
    void UpdateTireDust(float val);

private:
    void GetBodyParticleDefaults();
    void CreateTireDustParticle();
};

}  // namespace CarModules
