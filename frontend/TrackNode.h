#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GameObject;
class Sprite;
class TextLabel;
class Track;

/// A track tile: the track's name and picture, and the player's best on it in the arena
/// (drift) or the training (time). Clicked, it builds the race on that track and opens the garage.
class TrackNode : public Behaviour {
public:
    Ref<TextLabel> title;
    Ref<Sprite> img;
    Ref<TextLabel> bestScore;
    Ref<GameObject> raceButton;
    /// The catalogue track shown.
    const Track* track = nullptr;

    void Set(const Track& t);
    void OnClick();
    bool takesStepCallbacks() const override { return false; }
};
