#pragma once
#include "engine/core/Behaviour.h"

/// Development component: a speed from a distance, slower the nearer the distance is to `max`
/// ahead, faster the nearer it is behind. Nothing reads the results.
class test : public Behaviour {
public:
    float intensity = 0;
    float distance = 10;
    float min = 5;
    float max = 15;
    float desiredSpeed = 25;
    float speed = 0;

protected:
    void Update() override;
};
