#pragma once
#include <string>
#include <string_view>
#include <vector>

/// Render queues: opaque geometry draws first, then the sky fills the rest, then transparent
/// surfaces back to front, then overlays.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

/// The built-in shaders, by name, with the properties each reads. A material names its shader;
/// unknown names draw as "Rally/Lit".
///
///  - "Rally/Lit": opaque lit surface; vertex colour x "_Color" x "_MainTex" ("_MainTex_ST" tiling), fog.
///  - "Rally/Unlit": "_Color" x "_MainTex" x vertex colour, no light, fog.
///  - "Rally/CarPaint": lit "_Color" with a "_Cubemap" reflection ("_Reflection" 0..1, "_Glossiness").
///  - "Rally/Glass": alpha-blended tinted "_Color" with the "_Cubemap" reflection.
///  - "Rally/Decal": alpha-blended "_Color" x "_MainTex" x vertex colour, lit, drawn over the road (tyre marks).
///  - "Rally/Additive": additive "_Color" x "_MainTex" x vertex colour (brake-light glow, "_Visibility" scales it).
///  - "Rally/Particle": alpha-blended billboards, "_MainTex" x particle colour (soft round sprite by default).
///  - "Rally/ParticleAdditive": the same, added (sparks).
///  - "Rally/Reflective": opaque lit "_Color" x "_MainTex" mirroring "_ReflectionTex" (a planar
///    reflection) through "_ProjMatrix" (object space to texture space), "_Reflection" 0..1 of it, fog.
///  - "Rally/Sky": the gradient sky (RenderSettings colours); used by cameras clearing with the sky.
///  - "Rally/Blit": full-screen copy of "_MainTex" (optional "_ParticleTex" added over it).
///  - "Rally/UI": screen-space textured, coloured triangles.
class Shader {
public:
    static constexpr std::string_view Lit = "Rally/Lit";
    static constexpr std::string_view Unlit = "Rally/Unlit";
    static constexpr std::string_view CarPaint = "Rally/CarPaint";
    static constexpr std::string_view Glass = "Rally/Glass";
    static constexpr std::string_view Decal = "Rally/Decal";
    static constexpr std::string_view Additive = "Rally/Additive";
    static constexpr std::string_view Particle = "Rally/Particle";
    static constexpr std::string_view ParticleAdditive = "Rally/ParticleAdditive";
    static constexpr std::string_view Reflective = "Rally/Reflective";
    static constexpr std::string_view Sky = "Rally/Sky";
    static constexpr std::string_view Blit = "Rally/Blit";
    static constexpr std::string_view UI = "Rally/UI";

    /// A stable id for a property name (same name, same id, for the whole run).
    static int PropertyToID(std::string_view name);
    /// The name behind an id ("" for an unknown id).
    static const std::string& IDToName(int id);
    /// True for a built-in shader name.
    static bool Exists(std::string_view shaderName);
    /// The queue a material of this shader draws in by default.
    static int DefaultRenderQueue(std::string_view shaderName);
    /// Property names the shader reads.
    static const std::vector<std::string>& Properties(std::string_view shaderName);
};
