#pragma once
#include "engine/core/Ref.h"
#include "foundation/MenuButton.h"

class GameObject;
class License;
class LicenseUIObj;
class ScaleTweener;
class Season;
class Sprite;
class TextLabel;
class Widget;

/// A career season tile: the season's picture and licence badge, a lock while the season before
/// it is not completed, the success mark once it is completed, else a pulsing "race" marker.
/// Clicked, it opens the season's events, or says which licence the season needs.
class SeasonNode : public MenuButton {
public:
    static constexpr float kLockedAlpha = 0.3f;

    Ref<Widget> body;
    Ref<GameObject> locked;
    /// The pulse of the "race" marker (on the marker's object).
    Ref<ScaleTweener> race;
    Ref<Sprite> img;
    /// The season's name (its first title, else its id).
    Ref<TextLabel> title;
    Ref<LicenseUIObj> licenseUIObj;
    Ref<GameObject> success;
    bool isLocked = false;
    /// The player passed the licence of the season's class.
    bool hasLicense = true;
    Season* season = nullptr;
    License* license = nullptr;

    void OnClick() override;
    /// Shows the season; `holder` is the events window the click opens.
    void Set(Season* s, WindowUI* holder);
    /// Shows its own season again with its own holder.
    void Set();
};
