#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class SpriteBase;
class TextLabel;
class VehicleController;
class Widget;

/// The speedometer: the player's speed in whole km/h and an engine-speed bar. The panel fades
/// in while the car moves and is hidden outside the playing states; without a car it disables itself.
class SpeedMeterUI : public Behaviour {
public:
    Ref<SpriteBase> filledSprite;
    Ref<TextLabel> speedLabel;
    float fillSpeed = 6;
    Ref<VehicleController> target;
    Ref<Widget> panel;
    float minFillValue = 0.1f;
    float maxFillValue = 0.75f;
    /// The last engine-speed fill (0..1).
    float fillValue = 0;
    float prevFillValue = 0;
    std::vector<float> vektorUzunluklari;
    float gostergeUzunluk = 0;
    std::string format;

protected:
    void Start() override;
    void Update() override;
};
