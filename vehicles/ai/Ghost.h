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

    void SetActive(bool active, int nodeIndex);
    void Clear();
    void Prepare(float speedFactor);
    void ResetRotation();
    void _FixedUpdate();
    float ProgressDistance() const override;
    void SetRank(int rank) override { Rank = rank; }
    bool takesStepCallbacks() const override { return false; }  // stepped by the slot
};
