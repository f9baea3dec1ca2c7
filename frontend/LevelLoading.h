#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GameObject;
class Texture;
class TextureImage;

/// The race-loading screen: each time it shows, puts the picture of the loading mode's class
/// (asphalt, rally or off-road) on the background and hides the garage shortly after.
class LevelLoading : public Behaviour {
public:
    static constexpr const char* kHideGarage = "HideGarage";
    /// Seconds from showing the screen to hiding the garage.
    static constexpr float kHideGarageDelay = 2.5f;

    Ref<GameObject> garageObj;
    Ref<TextureImage> modeBg;
    std::shared_ptr<Texture> asphalt, rally, offroad;

    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;

private:
    void HideGarage();
};
