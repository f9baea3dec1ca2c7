#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "foundation/MenuButton.h"

class GameObject;
class ModeCore;
class TextLabel;
struct ModeObj;

/// A mode tile (career, licences, training, arena). Shown, it drops the mode chosen before and
/// shows its mode's title; clicked, it builds its mode and opens its window, except that every
/// mode but the licences needs a passed licence first.
class ModeNode : public MenuButton {
public:
    /// The mode asset (owned by the mode catalogue).
    const ModeObj* modeObj = nullptr;
    Ref<TextLabel> title;
    /// Switched on with the target window.
    Ref<GameObject> objToActive;
    std::vector<Ref<TextLabel>> detailLables;
    /// The mode definition, taken from modeObj.
    const ModeCore* modeSetting = nullptr;

    void OnClick() override;
    /// Takes the mode's definition, title and target window from the asset.
    void Set(const ModeObj* obj);
    /// The career tile's first detail shows the career progress.
    void FillDetails();

protected:
    void OnEnable() override;
};
