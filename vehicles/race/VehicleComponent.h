#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "foundation/ModeClass.h"

class ObjectRecorder;
class ObjectReplayer;

/// A racer slot: the plain record through which the level manager drives one car (the player's
/// or an AI opponent's): the spawned car object, its spawn point, its replay recorder and
/// replayer, and whether the car plays back recorded samples (demo).
class VehicleComponent {
public:
    virtual ~VehicleComponent() = default;

    Ref<GameObject> go;
    Ref<Transform> Self;
    Ref<ObjectRecorder> recorder;
    Ref<ObjectReplayer> replayer;
    Ref<Transform> spawnpoint;
    bool demo = false;

    /// The level manager's current game mode class.
    ModeClass GameMode() const;
    /// The car object and its transform are both live.
    bool Exists() const { return go.get() && Self.get(); }

    virtual void Clear() = 0;
    virtual void SetActive(bool active, int nodeIndex) = 0;
    /// Deactivates the car object.
    virtual void Hide();
    /// Puts the car on its spawn point; throws MissingComponentError without one.
    virtual void Reposition();
    /// Activates the car object.
    virtual void Show();
    /// The slot's physics step: replayer while demo, else recorder.
    virtual void _FixedUpdate();
    /// Back to driving (not demo).
    virtual void Reset();
    /// The slot becomes demo and its replayer takes the run its recorder hands over.
    void PrepareReplay();
    /// The slot becomes demo and its replayer plays.
    virtual void StartReplay();
    /// Enables the recorder and replayer the mode and demo flag call for.
    virtual void DoReplayRecorderSettings();
};
