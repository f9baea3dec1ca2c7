#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"

class Panel;
class ScrollArea;

/// Springs a clipping panel's object toward a local position, moving its clip offset the other
/// way so the view scrolls; disables itself at the target and calls onFinished.
class ScrollSpring : public Behaviour {
public:
    Vector3 target;
    float strength = 10.0f;
    std::function<void()> onFinished;

    /// Starts (or retargets) the spring of the panel on go toward local position pos.
    static ScrollSpring* Begin(GameObject* go, Vector3 pos, float strength);

protected:
    void Update() override;
};
