#pragma once
#include "engine/core/Behaviour.h"
#include "vehicles/car/IRacer.h"

/// An AI opponent's driver, stepped by its racer slot.
class Ghost : public Behaviour, public IRacer {
public:
    bool Active = false;
    int Rank = 0;
    float speedFactor = 1;
    int startNode = 0;  // the route node its progress counts from

    /// Starts or stops racing, counting progress from route node nodeIndex.
    void SetActive(bool active, int nodeIndex);
    /// Forgets the race's rank.
    void Clear();
    /// Readies the driver for a race at speedFactor times the player's top speed.
    void Prepare(float speedFactor);
    /// Levels the body pivot.
    void ResetRotation();
    /// One physics step (stepped by the slot).
    void _FixedUpdate();
    float ProgressDistance() const override;
    void SetRank(int rank) override { Rank = rank; }
    bool takesStepCallbacks() const override { return false; }  // stepped by the slot
};
