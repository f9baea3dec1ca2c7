#pragma once

/// GLSL 3.30 sources of the built-in shaders. Mesh fragment variants are chosen by a #define
/// (LIT, UNLIT, PAINT, GLASS, DECAL, ADDITIVE, PARTICLE, BLIT) put in front of the fragment source.
namespace GLShaderSources {
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kUIVertex;
extern const char* const kUIFragment;
}  // namespace GLShaderSources
