#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GameObject;
class Light;

/// Darkens the scene's light while the car is inside any zone of a tunnel, and brings it back
/// once the car has left every zone. The zones report through TunelTrigger.
class TunelSetter : public Behaviour {
public:
    Ref<Light> sceneLight;
    float enterStrength = 0;     // shadow strength inside a tunnel
    float enterIntensity = 0.4f; // light intensity inside
    float smoothness = 2;        // change per second
    float orgStrength = 0, orgIntensity = 0;  // the light's values outside
    std::vector<Ref<GameObject>> triggers;    // the zones the car is in
    float targetStrength = 0, targetIntensity = 0;
    bool turnLight = false;

    /// A zone holds a collider: the light heads for its tunnel values.
    void OnStay(GameObject* trigger);
    /// A collider left a zone: with no zone left, the light heads back to its own values.
    void OnExit(GameObject* trigger);

protected:
    void OnEnable() override;
    void LateUpdate() override;
};
