#pragma once
#include "engine/core/Behaviour.h"

// The namespace keeps the camera library's own spelling.
namespace KelLib::CamerModule {

/// Limits how far its camera draws layer 9 (the off-road props); every other layer draws to
/// the far plane.
class CullDistance : public Behaviour {
public:
    static constexpr int kLayer = 9;
    float distance = 200.0f;  // m

protected:
    void Start() override;
};

}  // namespace KelLib::CamerModule
