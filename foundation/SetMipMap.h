#pragma once
#include <string>

#include "engine/core/Behaviour.h"

class MeshRenderer;

/// Sharpens or softens the textures of the object's material by a mip-map bias.
class SetMipMap : public Behaviour {
public:
    float bias = -1.0f;
    std::string detail;

protected:
    void OnEnable() override;

private:
    Ref<MeshRenderer> m_mesh;
};
