#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// Loads another scene additively when its own scene starts (activation released past 85%).
class LoadAdditive : public Behaviour {
public:
    std::string scene;

protected:
    void Start() override;

private:
    Routine LoadRoutine();
};
