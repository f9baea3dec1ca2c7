#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GameObject;
class Sprite;
class TextLabel;
class Widget;
struct CareerEvent;

/// A career event tile: the event's track, the car level it needs, a lock while the event before
/// it is not completed, the success mark once completed, else a pulsing "race" marker. Clicked,
/// it builds the career race and opens the garage. An event on an unknown track hides its tile.
class EventNode : public Behaviour {
public:
    static constexpr float kLockedAlpha = 0.3f;

    Ref<TextLabel> title;
    Ref<Sprite> img;
    Ref<Widget> body;
    Ref<GameObject> locked;
    Ref<TextLabel> vehicleLevel;
    /// The "race" marker; carries the pulse tweener.
    Ref<GameObject> race;
    Ref<GameObject> eventSuccess;
    bool isLocked = false;
    /// The event of the selected season (owned by the career catalogue).
    CareerEvent* careerEvent = nullptr;

    void Set(CareerEvent* event);
    void OnClick();
    bool takesStepCallbacks() const override { return false; }
};
