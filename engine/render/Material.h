#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector4.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

/// A shader name plus named properties (colours, floats, vectors, matrices, textures with scale
/// and offset). Materials are shared through MaterialPtr: changing a shared material changes
/// every renderer that uses it; Renderer::material() gives a renderer its own copy.
class Material {
public:
    explicit Material(std::string shaderName = std::string(Shader::Lit));
    /// A copy of every property (used for per-renderer instances).
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    std::string name;
    const std::string& shader() const { return shader_; }
    /// Changes the shader; the render queue follows it unless one was set explicitly.
    void setShader(std::string_view shaderName);
    int renderQueue() const;
    /// -1 restores the shader's default queue.
    void setRenderQueue(int q) { renderQueue_ = q; }
    bool isTransparent() const { return renderQueue() >= RenderQueue::Transparent; }

    /// True when the shader reads the property or it has been set on this material.
    bool HasProperty(std::string_view name) const;
    bool HasProperty(int id) const;

    void SetColor(std::string_view name, Color c) { SetColor(Shader::PropertyToID(name), c); }
    void SetColor(int id, Color c);
    /// The colour, or white when unset.
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    Color GetColor(int id) const;
    void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    void SetFloat(int id, float v);
    /// The float, or `fallback` when unset.
    float GetFloat(std::string_view name, float fallback = 0.0f) const { return GetFloat(Shader::PropertyToID(name), fallback); }
    float GetFloat(int id, float fallback = 0.0f) const;
    void SetVector(std::string_view name, Vector4 v) { SetVector(Shader::PropertyToID(name), v); }
    void SetVector(int id, Vector4 v);
    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    Vector4 GetVector(int id) const;
    void SetMatrix(std::string_view name, const Matrix4x4& m) { SetMatrix(Shader::PropertyToID(name), m); }
    void SetMatrix(int id, const Matrix4x4& m);
    Matrix4x4 GetMatrix(std::string_view name) const { return GetMatrix(Shader::PropertyToID(name)); }
    Matrix4x4 GetMatrix(int id) const;
    /// Any texture kind (2D, cubemap, render texture); null clears it.
    void SetTexture(std::string_view name, TexturePtr t) { SetTexture(Shader::PropertyToID(name), std::move(t)); }
    void SetTexture(int id, TexturePtr t);
    TexturePtr GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
    TexturePtr GetTexture(int id) const;
    /// Tiling of a texture property (default 1, 1).
    void SetTextureScale(std::string_view name, Vector2 s);
    Vector2 GetTextureScale(std::string_view name) const;
    void SetTextureOffset(std::string_view name, Vector2 o);
    Vector2 GetTextureOffset(std::string_view name) const;

    /// "_Color".
    Color color() const { return GetColor(colorId()); }
    void setColor(Color c) { SetColor(colorId(), c); }
    /// "_MainTex".
    TexturePtr mainTexture() const { return GetTexture(mainTexId()); }
    void setMainTexture(TexturePtr t) { SetTexture(mainTexId(), std::move(t)); }

    /// Bumped on every property change (the backend's uniform cache reads it).
    unsigned version() const { return version_; }
    const std::unordered_map<int, Color>& colors() const { return colors_; }
    const std::unordered_map<int, float>& floats() const { return floats_; }
    const std::unordered_map<int, Vector4>& vectors() const { return vectors_; }
    const std::unordered_map<int, TexturePtr>& textures() const { return textures_; }

    static int colorId();
    static int mainTexId();

private:
    std::string shader_;
    int renderQueue_ = -1;
    std::unordered_map<int, Color> colors_;
    std::unordered_map<int, float> floats_;
    std::unordered_map<int, Vector4> vectors_;
    std::unordered_map<int, Matrix4x4> matrices_;
    std::unordered_map<int, TexturePtr> textures_;
    unsigned version_ = 1;
};

using MaterialPtr = std::shared_ptr<Material>;

/// A new shared material of `shader` with "_Color" = color.
MaterialPtr MakeMaterial(std::string_view shader, Color color, std::string name = "");
