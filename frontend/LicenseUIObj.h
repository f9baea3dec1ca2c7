#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class License;
class Sprite;
class TextLabel;

/// A licence badge: the licence's name over its tinted picture. Used on the licence tiles and
/// on the career season tiles, where it also tells that the season needs the licence.
class LicenseUIObj : public Behaviour {
public:
    Ref<TextLabel> licenseName;
    Ref<Sprite> licenseBg;

    /// Shows the licence's name, picture and icon colour.
    void Set(const License& l);
    /// "License <name> required." at the top of the screen (when the banner exists).
    void ShowRequiredMsg();
    bool takesStepCallbacks() const override { return false; }
};
