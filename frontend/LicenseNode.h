#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GameObject;
class License;
class LicenseUIObj;
class TextLabel;
class Widget;
struct LicenseObj;

/// A tile of the licence window: the badge, the courses finished out of the licence's courses,
/// the passed mark or the pulsing "go" marker, and a lock while the licence before it is not
/// passed. Refreshed each time it is enabled; an unlocked click starts the licence's next course.
class LicenseNode : public Behaviour {
public:
    static constexpr float kLockedAlpha = 0.25f;

    /// The catalogue asset of this tile (owned by the licence catalogue).
    LicenseObj* licenseObj = nullptr;
    Ref<TextLabel> courseCount;
    Ref<GameObject> passed;
    /// The "go" marker; carries the pulse tweener.
    Ref<GameObject> go;
    Ref<GameObject> locked;
    Ref<Widget> body;
    Ref<LicenseUIObj> licenseUIObj;
    /// Locked behind the licence before it.
    bool kilitli = false;
    /// The licence is passed.
    bool bitti = false;
    /// The asset's licence, set when the tile is shown.
    License* license = nullptr;

    void OnClick();
    /// The locked tile is drawn faded.
    void SetDisable();
    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;
};
