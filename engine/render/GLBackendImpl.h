/*
 * Keeps the CPU-side record of what lives in the GL context: linked programs with their uniform
 * locations, mesh buffers keyed by mesh address, the offscreen frame buffer and a cache of blend
 * and depth state. BuildPrograms fills the program table, and the Ensure methods turn engine
 * objects into GL names, refreshing them when a recorded version or context number differs.
 * Context numbers tie a texture's stored handles to the context that made them, and 0 means no
 * context.
 */
#pragma once
// Internals of the GL backend shared by its two source files (drawing and resources).
#include <epoxy/gl.h>

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace GLDetail {

/// A fresh id for a new GL context; textures remember it to tell stale handles.
unsigned NewContext();
/// Makes `context` the one whose texture handles are freed when textures die (0: none).
void SetActiveContext(unsigned context);
unsigned ActiveContext();
GLuint Link(const std::string& vs, const std::string& fs, std::string& error);

struct PackedVertex {
    float px, py, pz;
    float nx, ny, nz;
    uint8_t r, g, b, a;
    float u, v;
};
// 24 bytes of position and normal, 4 of colour and 8 of uv. The struct size is also the attribute
// stride, so padding or a new field must show up here.
static_assert(sizeof(PackedVertex) == 36);

/// Points attributes 0..3 (position, normal, colour, uv) of the bound vertex array at PackedVertex data.
inline void BindPackedVertexLayout() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PackedVertex), reinterpret_cast<void*>(offsetof(PackedVertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(PackedVertex), reinterpret_cast<void*>(offsetof(PackedVertex, nx)));
    glEnableVertexAttribArray(2);
    // GL_TRUE normalises the bytes, so a stored 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(PackedVertex), reinterpret_cast<void*>(offsetof(PackedVertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(PackedVertex), reinterpret_cast<void*>(offsetof(PackedVertex, u)));
}

// Adding 0.5 rounds to nearest instead of truncating: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives
// 255.5, which is cut to 255.
inline uint8_t ToByte(float f) { return static_cast<uint8_t>(Math::Clamp01(f) * 255.0f + 0.5f); }

enum class Blend { Opaque, Alpha, Additive };

// A location of -1 is what GL reports for a uniform the program lacks, and setting it is silently
// ignored, so one struct fits shaders with different uniforms.
struct Program {
    GLuint id = 0;
    GLint viewProj = -1, model = -1, normalMat = -1, mainST = -1, color = -1, mainTex = -1, cube = -1,
          particleTex = -1, hasParticleTex = -1, procedural = -1, camPos = -1, lightDir = -1, lightColor = -1,
          ambient = -1, fogColor = -1, fogParams = -1, reflection = -1, gloss = -1, visibility = -1,
          reflProj = -1, reflTex = -1, hasReflTex = -1;
    Blend blend = Blend::Opaque;
    bool depthWrite = true;
    bool polygonOffset = false;
    unsigned stamp = 0;  // camera pass whose shared uniforms are set
};

// The weak owner does not keep the mesh alive, but it lets EnsureMesh tell a new mesh from a dead
// one at the same address. Version 0 stands for nothing uploaded.
struct GpuMesh {
    std::weak_ptr<Mesh> owner;
    GLuint vao = 0, vbo = 0, ibo = 0;
    unsigned version = 0;
    GLsizei indexCount = 0;
    // Allocated sizes, not bytes in use: a dynamic mesh that shrinks keeps its larger buffers.
    GLsizeiptr vboBytes = 0, iboBytes = 0;
};

}  // namespace GLDetail

using GLDetail::Blend;
using GLDetail::GpuMesh;
using GLDetail::PackedVertex;
using GLDetail::BindPackedVertexLayout;
using GLDetail::Program;
using GLDetail::ToByte;

struct GLBackend::Impl {
    unsigned context = 0;
    bool present = false;
    int width = 0, height = 0;
    GLuint frameFbo = 0, frameColor = 0, frameDepth = 0;
    // Size the frame buffer storage was last allocated for; EnsureFrameBuffer compares against it.
    int fboW = 0, fboH = 0;

    std::unordered_map<std::string, Program> programs;
    std::unordered_set<std::string> warnedShaders;
    Program sky, ui;
    GLint skyInvViewProj = -1, skyTop = -1, skyHorizon = -1, skyGround = -1, skySunCos = -1, uiScreen = -1;
    GLuint emptyVao = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    GLuint partVao = 0, partVbo = 0, partIbo = 0;
    GLsizeiptr uiVboBytes = 0, uiIboBytes = 0, partVboBytes = 0, partIboBytes = 0;

    std::unordered_map<const Mesh*, GpuMesh> meshes;
    // EnsureMesh overwrites these on upload, so their contents must not be relied on after another
    // call to it.
    std::vector<PackedVertex> scratchVerts;
    std::vector<uint32_t> scratchIdx;
    unsigned frameCounter = 0;
    unsigned cameraStamp = 0;
    GLsync frameFence = nullptr;  // end of the previous offscreen frame

    // Per camera pass.
    float viewProj[16];
    Vector3 camPos;
    Vector3 lightDir{0, -1, 0};
    Vector3 lightColor{0, 0, 0};

    // State cache.
    GLuint boundProgram = 0;
    Blend blend = Blend::Opaque;
    bool depthWrite = true;
    bool polygonOffset = false;

    bool BuildPrograms(std::string& error);
    Program* ProgramFor(const std::string& shader);
    void UseProgram(Program& p);
    void SetBlend(Blend b);
    void SetDepthWrite(bool w);
    void SetPolygonOffset(bool on);
    void ApplyMaterial(Program& p, const Material& m);
    GLuint EnsureTexture(Texture* t, GLenum& target);
    void BindTexture(int unit, Texture* t, Texture* fallback);
    bool EnsureRenderTexture(RenderTexture& rt);
    GpuMesh* EnsureMesh(const MeshPtr& mesh);
    void EnsureFrameBuffer(int w, int h);
    void DrawParticles(const CullResult& seen, const Matrix4x4& view, RenderStats& stats);
    void DrawSky(const Matrix4x4& view, const Matrix4x4& proj);
    void Upload(GLuint vbo, GLuint ibo, GLsizeiptr& vboBytes, GLsizeiptr& iboBytes, const void* v, GLsizeiptr vb,
                const void* i, GLsizeiptr ib);
};
