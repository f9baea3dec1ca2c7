#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"

/// Springs an object toward a target position, then disables itself and calls onFinished.
class MoveSpring : public Behaviour {
public:
    Vector3 target;
    /// Higher is faster (about strength x 0.1% of the way per millisecond).
    float strength = 10.0f;
    bool worldSpace = false;
    bool ignoreTimeScale = true;
    /// Keep the scroll view above in bounds while moving.
    bool updateScrollView = false;
    std::function<void()> onFinished;

    /// Starts (or retargets) the spring of go toward pos.
    static MoveSpring* Begin(GameObject* go, Vector3 pos, float strength);

protected:
    void Update() override;
};
