/*
 * Holds the GLSL text of three shader pairs, for meshes, the sky and the UI. Each vertex string
 * hands its "out" variables to the fragment string of the same pair, so a name or type changed in
 * one must change in the other. The strings carry no #version line, and the mesh fragment picks
 * its path with #if defined, so the version and the variant's #define must be put in front before
 * compiling. Mesh and sky use the same names for camera, light and fog uniforms.
 */
#include "engine/render/GLShaderSources.h"

namespace GLShaderSources {

// uMainST scales and then shifts the UV: (2, 2, 0.5, 0) turns (0.5, 0.5) into (1.5, 1.0). vRefl
// starts from the object-space aPos, not from wp, so uReflProj must already contain the model
// transform; its divide by w is left to textureProj in the fragment shader.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform vec4 uMainST;
uniform mat4 uReflProj;
out vec3 vWorldPos;
out vec4 vRefl;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUV;
void main() {
    vec4 wp = uModel * vec4(aPos, 1.0);
    vWorldPos = wp.xyz;
    vNormal = uNormalMat * aNormal;
    vColor = aColor;
    vUV = aUV * uMainST.xy + uMainST.zw;
    vRefl = uReflProj * vec4(aPos, 1.0);
    gl_Position = uViewProj * wp;
}
)";

const char* const kMeshFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUV;
in vec4 vRefl;
out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uReflTex;
uniform int uHasReflTex;
uniform sampler2D uMainTex;
uniform samplerCube uCube;
uniform sampler2D uParticleTex;
uniform int uHasParticleTex;
uniform int uProcedural;
uniform vec3 uCamPos;
uniform vec3 uLightDir;     // direction the light travels
uniform vec3 uLightColor;   // colour x intensity
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec3 uFogParams;    // start, end, enabled
uniform float uReflection;
uniform float uGloss;
uniform float uVisibility;

float fogFactor() {
    if (uFogParams.z < 0.5) return 1.0;
    float d = length(vWorldPos - uCamPos);
    return clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);
}
vec3 lighting(vec3 n) {
    float diff = max(dot(n, -uLightDir), 0.0);
    vec3 amb = uAmbient * (0.8 + 0.2 * n.y);
    return amb + uLightColor * diff;
}
void main() {
    vec3 n = normalize(vNormal);
#if defined(PARTICLE)
    vec4 c = uColor * vColor;
    if (uProcedural == 1) {
        float r = length(vUV * 2.0 - 1.0);
        c.a *= clamp(1.0 - r, 0.0, 1.0) * clamp(1.0 - r, 0.0, 1.0) * 1.6;
    } else {
        c *= texture(uMainTex, vUV);
    }
#if defined(ADDITIVE)
    fragColor = vec4(c.rgb * c.a * fogFactor(), 1.0);
#else
    fragColor = vec4(mix(uFogColor, c.rgb, fogFactor()), clamp(c.a, 0.0, 1.0));
#endif
#elif defined(ADDITIVE)
    vec4 c = uColor * vColor * texture(uMainTex, vUV);
    fragColor = vec4(c.rgb * c.a * uVisibility * fogFactor(), 1.0);
#elif defined(BLIT)
    vec4 c = texture(uMainTex, vUV) * uColor;
    if (uHasParticleTex == 1) {
        vec4 p = texture(uParticleTex, vUV);
        c.rgb = mix(c.rgb, p.rgb, p.a);
    }
    fragColor = vec4(c.rgb, 1.0);
#elif defined(REFLECTIVE)
    vec4 c = uColor * vColor * texture(uMainTex, vUV);
    vec3 col = c.rgb * lighting(n);
    if (uHasReflTex == 1) {
        vec3 mirror = textureProj(uReflTex, vRefl).rgb;
        col = mix(col, mirror, clamp(uReflection, 0.0, 1.0));
    }
    fragColor = vec4(mix(uFogColor, col, fogFactor()), 1.0);
#elif defined(PAINT) || defined(GLASS)
    vec3 v = normalize(uCamPos - vWorldPos);
    if (dot(n, v) < 0.0) n = -n;
    vec3 r = reflect(-v, n);
    vec3 env = texture(uCube, r).rgb;
    float ndv = max(dot(n, v), 0.0);
    float fres = 0.08 + 0.92 * pow(1.0 - ndv, 5.0);
    vec3 h = normalize(-uLightDir + v);
    float specular = pow(max(dot(n, h), 0.0), 16.0 + 240.0 * uGloss) * uGloss;
    vec3 base = uColor.rgb * vColor.rgb;
#if defined(GLASS)
    vec3 col = mix(base * lighting(n) * 0.4, env, clamp(0.35 + fres, 0.0, 1.0) * uReflection) + specular * uLightColor;
    float a = clamp(uColor.a + fres * 0.5 + specular, 0.0, 1.0);
    fragColor = vec4(mix(uFogColor, col, fogFactor()), a);
#else
    vec3 col = base * lighting(n);
    col = mix(col, env, clamp(fres * uReflection + 0.15 * uReflection, 0.0, 1.0)) + specular * uLightColor;
    fragColor = vec4(mix(uFogColor, col, fogFactor()), 1.0);
#endif
#else
    vec4 c = uColor * vColor * texture(uMainTex, vUV);
#if defined(UNLIT)
    vec3 col = c.rgb;
#else
    vec3 col = c.rgb * lighting(n);
#endif
#if defined(DECAL)
    fragColor = vec4(mix(uFogColor, col, fogFactor()), clamp(c.a, 0.0, 1.0));
#else
    fragColor = vec4(mix(uFogColor, col, fogFactor()), 1.0);
#endif
#endif
}
)";

// Vertex ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), so a three-vertex draw needs no
// attributes. Depth comes out as 1, which a strict "less" test rejects against a buffer cleared to
// 1. vFar is passed on undivided, because dividing by w before interpolation would bend the view
// rays.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec4 vFar;
void main() {
    // One triangle covering the screen, at the far plane.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vFar = uInvViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec4 vFar;
out vec4 fragColor;
uniform vec3 uCamPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform float uSunCos;
void main() {
    vec3 d = normalize(vFar.xyz / vFar.w - uCamPos);
    vec3 col;
    if (d.y >= 0.0) col = mix(uSkyHorizon, uSkyTop, pow(d.y, 0.6));
    else col = mix(uSkyHorizon, uSkyGround, pow(-d.y, 0.4));
    // Fogged scenes melt into the fog colour near the horizon.
    if (uFogParams.z > 0.5) col = mix(col, uFogColor, pow(1.0 - abs(d.y), 8.0) * 0.85);
    float s = dot(d, -uLightDir);
    vec3 sun = uLightColor;
    col += sun * 0.25 * pow(max(s, 0.0), 64.0);
    if (uSunCos < 1.0 && s > uSunCos) col = mix(col, vec3(1.0, 0.97, 0.88) * max(sun, vec3(0.8)), smoothstep(uSunCos, uSunCos + (1.0 - uSunCos) * 0.3, s));
    fragColor = vec4(col, 1.0);
}
)";

// Positions use the units of uScreen with the origin at the bottom left: on an 800 x 600 screen
// (0, 0) maps to (-1, -1) and (400, 300) to (0, 0). uScreen must not be zero in either component.
const char* const kUIVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The texture is sampled for every pixel, so plain coloured shapes need a white texel bound.
const char* const kUIFragment = R"(
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uMainTex;
void main() { fragColor = texture(uMainTex, vUV) * vColor; }
)";

}  // namespace GLShaderSources
