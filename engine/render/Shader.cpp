/*
 * Holds two lookup tables: property names with their integer ids, filled as names are first asked
 * for, and the fixed list of built-in shaders with their default queues and properties. Both are
 * function-local statics, built on first use, so other files' static initialisers can call in
 * here. Shader queries go through find and fall back to a default for unknown names.
 */
#include "engine/render/Shader.h"

#include <unordered_map>

namespace {
struct PropertyTable {
    std::unordered_map<std::string, int> ids;
    // Slot 0 is taken from the start, so the first real id is 1 and IDToName can return slot 0 for
    // a bad id.
    std::vector<std::string> names{""};
};
PropertyTable& table() {
    static PropertyTable t;
    return t;
}

struct ShaderInfo {
    std::string_view name;
    int queue;
    std::vector<std::string> properties;
};
const std::vector<ShaderInfo>& shaders() {
    // The offsets order the blended shaders: decals at 2900, glass at 3000, additive at 3100,
    // particles at 3200. find hands out pointers into this list, so it must stay constant.
    static const std::vector<ShaderInfo> list = {
        {Shader::Lit, RenderQueue::Geometry, {"_Color", "_MainTex", "_MainTex_ST"}},
        {Shader::Unlit, RenderQueue::Geometry, {"_Color", "_MainTex", "_MainTex_ST"}},
        {Shader::CarPaint, RenderQueue::Geometry, {"_Color", "_Cubemap", "_Reflection", "_Glossiness"}},
        {Shader::Glass, RenderQueue::Transparent, {"_Color", "_Cubemap", "_Reflection"}},
        {Shader::Decal, RenderQueue::Transparent - 100, {"_Color", "_MainTex", "_MainTex_ST"}},
        {Shader::Additive, RenderQueue::Transparent + 100, {"_Color", "_MainTex", "_Visibility"}},
        {Shader::Particle, RenderQueue::Transparent + 200, {"_Color", "_MainTex"}},
        {Shader::ParticleAdditive, RenderQueue::Transparent + 200, {"_Color", "_MainTex"}},
        {Shader::Reflective, RenderQueue::Geometry,
         {"_Color", "_MainTex", "_MainTex_ST", "_ReflectionTex", "_ProjMatrix", "_Reflection"}},
        {Shader::Sky, RenderQueue::Background, {}},
        {Shader::Blit, RenderQueue::Geometry, {"_Color", "_MainTex", "_MainTex_ST", "_ParticleTex", "_MainTex_A",
                                               "_ScanlineTex", "_RampTex"}},
        {Shader::UI, RenderQueue::Overlay, {"_MainTex"}},
    };
    return list;
}
const ShaderInfo* find(std::string_view name) {
    for (auto& s : shaders())
        if (s.name == name) return &s;
    return nullptr;
}
}  // namespace

int Shader::PropertyToID(std::string_view name) {
    auto& t = table();
    std::string key(name);
    auto it = t.ids.find(key);
    if (it != t.ids.end()) return it->second;
    // The id is the index the name is about to get, so it must be read before the push; names and
    // ids have to grow together.
    int id = static_cast<int>(t.names.size());
    t.names.push_back(key);
    t.ids.emplace(std::move(key), id);
    return id;
}

// The reference points into a growing vector: copy the string if PropertyToID may add a name while
// it is in use.
const std::string& Shader::IDToName(int id) {
    auto& t = table();
    if (id <= 0 || id >= static_cast<int>(t.names.size())) return t.names[0];
    return t.names[static_cast<size_t>(id)];
}

bool Shader::Exists(std::string_view shaderName) { return find(shaderName) != nullptr; }

int Shader::DefaultRenderQueue(std::string_view shaderName) {
    const ShaderInfo* s = find(shaderName);
    // Unknown names get the queue of "Rally/Lit", the shader they draw as.
    return s ? s->queue : RenderQueue::Geometry;
}

const std::vector<std::string>& Shader::Properties(std::string_view shaderName) {
    // Static so that the returned reference outlives the call.
    static const std::vector<std::string> none;
    const ShaderInfo* s = find(shaderName);
    return s ? s->properties : none;
}
