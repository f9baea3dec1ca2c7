#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// Switches its effect object off `waitTime` seconds after each activation (a pooled effect that
/// is moved and re-activated restarts the wait).
class ParticleDestroyer : public Behaviour {
public:
    float waitTime = 1.0f;  // s
    std::string destroyFunc = "Destroy";  // name of the delayed deactivation

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Deactivate();
};
