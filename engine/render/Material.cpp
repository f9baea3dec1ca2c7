/*
 * Stores a shader name and typed maps of property values, keyed by the integer ids that
 * Shader::PropertyToID gives for names. Property setters write the value and raise version_, so a
 * cache can notice the change by comparing numbers. Getters return a default for an unset id and
 * do not insert it.
 */
#include "engine/render/Material.h"

#include <algorithm>

Material::Material(std::string shaderName) : shader_(std::move(shaderName)) {}

void Material::setShader(std::string_view shaderName) {
    shader_ = std::string(shaderName);
    ++version_;
}

// A negative renderQueue_ means "follow the shader". The default is looked up on each call, so it
// is right after setShader() too, while an explicit 0 still counts as set.
int Material::renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : Shader::DefaultRenderQueue(shader_); }

int Material::colorId() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

int Material::mainTexId() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}

bool Material::HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }

bool Material::HasProperty(int id) const {
    // Values set here count even if the shader does not list them. The shader's list holds names,
    // so the id is turned back into a name only when the maps have no entry.
    if (colors_.count(id) || floats_.count(id) || vectors_.count(id) || matrices_.count(id) || textures_.count(id))
        return true;
    const std::string& n = Shader::IDToName(id);
    const auto& props = Shader::Properties(shader_);
    return std::find(props.begin(), props.end(), n) != props.end();
}

void Material::SetColor(int id, Color c) {
    colors_[id] = c;
    ++version_;
}

Color Material::GetColor(int id) const {
    auto it = colors_.find(id);
    return it == colors_.end() ? Color::white() : it->second;
}

void Material::SetFloat(int id, float v) {
    floats_[id] = v;
    ++version_;
}

float Material::GetFloat(int id, float fallback) const {
    auto it = floats_.find(id);
    return it == floats_.end() ? fallback : it->second;
}

void Material::SetVector(int id, Vector4 v) {
    vectors_[id] = v;
    ++version_;
}

Vector4 Material::GetVector(int id) const {
    auto it = vectors_.find(id);
    return it == vectors_.end() ? Vector4{} : it->second;
}

void Material::SetMatrix(int id, const Matrix4x4& m) {
    matrices_[id] = m;
    ++version_;
}

Matrix4x4 Material::GetMatrix(int id) const {
    auto it = matrices_.find(id);
    return it == matrices_.end() ? Matrix4x4::identity() : it->second;
}

void Material::SetTexture(int id, TexturePtr t) {
    // Null removes the entry instead of storing it, so HasProperty() does not report a cleared
    // texture as set.
    if (t)
        textures_[id] = std::move(t);
    else
        textures_.erase(id);
    ++version_;
}

TexturePtr Material::GetTexture(int id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : it->second;
}

// Tiling and offset live in "<name>_ST" as (scale x, scale y, offset x, offset y).
void Material::SetTextureScale(std::string_view name, Vector2 s) {
    int id = Shader::PropertyToID(std::string(name) + "_ST");
    // Scale and offset share one vector, so the old value is read first: a stored (1, 1, 0.5, 0)
    // with scale (2, 3) becomes (2, 3, 0.5, 0). Writing through SetVector() raises the version.
    Vector4 st = vectors_.count(id) ? vectors_[id] : Vector4{1, 1, 0, 0};
    st.x = s.x;
    st.y = s.y;
    SetVector(id, st);
}

Vector2 Material::GetTextureScale(std::string_view name) const {
    auto it = vectors_.find(Shader::PropertyToID(std::string(name) + "_ST"));
    return it == vectors_.end() ? Vector2{1, 1} : Vector2{it->second.x, it->second.y};
}

void Material::SetTextureOffset(std::string_view name, Vector2 o) {
    int id = Shader::PropertyToID(std::string(name) + "_ST");
    // The default scale must be 1 here, since a zero scale would collapse all UVs onto the offset.
    Vector4 st = vectors_.count(id) ? vectors_[id] : Vector4{1, 1, 0, 0};
    st.z = o.x;
    st.w = o.y;
    SetVector(id, st);
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
    auto it = vectors_.find(Shader::PropertyToID(std::string(name) + "_ST"));
    return it == vectors_.end() ? Vector2{0, 0} : Vector2{it->second.z, it->second.w};
}

MaterialPtr MakeMaterial(std::string_view shader, Color color, std::string name) {
    auto m = std::make_shared<Material>(std::string(shader));
    m->setColor(color);
    m->name = std::move(name);
    return m;
}
