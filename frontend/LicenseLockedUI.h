#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class License;
class Sprite;
class TextLabel;
class Vehicle;

/// The garage's small licence badge: which licence the shown car needs. Each time it is shown
/// it looks up the licence of the current vehicle's class; a class without a licence hides it.
class LicenseLockedUI : public Behaviour {
public:
    Ref<Sprite> licenseBg;
    Ref<TextLabel> licenseName;
    /// Set when shown; null when the class has no licence.
    License* license = nullptr;
    /// The garage's current vehicle; the garage window sets it when it places the badge.
    std::function<const Vehicle*()> currentVehicle;

    /// Fills the badge for that vehicle (tint and name; the picture stays), or hides it.
    void Show(const Vehicle* vehicle);
    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;
};
