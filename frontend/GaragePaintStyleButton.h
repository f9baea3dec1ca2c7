#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Button;
class GameObject;
class GaragePaintList;
class Sprite;
struct VehicleStyle;

/// One paint tile of the garage: shows the style's picture (or its colour) and chooses it.
class GaragePaintStyleButton : public Behaviour {
public:
    std::string id;
    Ref<Button> button;
    Ref<Sprite> sprite;
    /// Marker shown on the chosen tile (optional).
    Ref<GameObject> selectedMark;
    GaragePaintList* paintList = nullptr;

    /// Takes the style's id and picture and the owning list.
    void Set(const VehicleStyle& style, GaragePaintList* _paintList);
    /// Chooses the tile's style.
    void OnClick();
    /// The tile is disabled exactly when `m_id` is its own style.
    void DoSelected(const std::string& m_id);

protected:
    void Awake() override;
};
