#include "foundation/SetMipMap.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

void SetMipMap::OnEnable() {
    if (!m_mesh) m_mesh = GetComponent<MeshRenderer>();
    MeshRenderer* mr = m_mesh.get();
    if (!mr) return;
    MaterialPtr mat = mr->sharedMaterial();
    // Each step is guarded on its own: a failure of the first still lets the second run.
    try {
        if (!mat) throw std::runtime_error("the renderer has no material");
        if (TexturePtr tex = mat->mainTexture()) tex->mipMapBias = bias;
    } catch (const std::exception& e) {
        Log::Info(e.what());
    }
    try {
        if (mat && mat->HasProperty("_DetailTex"))
            if (TexturePtr tex = mat->GetTexture("_DetailTex")) tex->mipMapBias = bias;
    } catch (const std::exception& e) {
        Log::Info(e.what());
    }
}
