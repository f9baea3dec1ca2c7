#pragma once
#include <memory>

#include "engine/core/Mesh.h"
#include "engine/core/Ref.h"
#include "foundation/ReplayData.h"
#include "vehicles/race/VehicleComponent.h"

class Ghost;

/// An AI opponent's racer slot.
class AIComponent : public VehicleComponent {
public:
    Ref<Ghost> aiController;
    MeshPtr mesh;    // body mesh given to this opponent
    float speedFactor = 1;
    /// The run recorded up to the route's end, kept when the opponent's object was deactivated
    /// there (which clears its recorder).
    ReplayData finishedRun;

    ~AIComponent() override;

    /// Fills the transform, driver, recorder and replayer from the car object where unset.
    void CacheComponents();
    /// Gives the body its mesh and prepares the driver (or holds it while replaying).
    void ModeSettings();
    /// Destroys the driver's object.
    void Destroy();
    /// Shows the car and readies its replayer with its recorded run (the one kept at the route's
    /// end when the recorder has none); false, and the car stays hidden, when it has no run.
    bool PrepareOpponentReplay();

    void Clear() override;
    /// The AI always counts from route node 0, whatever node is given.
    void SetActive(bool active, int nodeIndex) override;
    void Reposition() override;
    void _FixedUpdate() override;
    void Reset() override;
};
