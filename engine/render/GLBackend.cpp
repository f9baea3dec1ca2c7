/*
 * Draws the culled scene and the UI with OpenGL into an offscreen frame buffer, which EndFrame
 * copies to the window or leaves for ReadFrame. Init must succeed first; a frame then runs
 * BeginFrame, DrawCamera for each camera, DrawUI and EndFrame. Impl caches the bound program,
 * blend mode, depth writing and polygon offset to skip redundant GL calls, so code that changes
 * one of these must go through its setter or update the cached value. DrawCamera stores the view
 * and light values in Impl, and UseProgram hands them to each shader program when it is first used
 * for that camera.
 */
#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GLBackendImpl.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace {
// Upper 3x3 inverse transpose (normals under non-uniform scale).
void NormalMatrix(const Matrix4x4& m, float out[9]) {
    // The inverse transpose keeps normals perpendicular to a stretched surface: a scale of (2, 1,
    // 1) gives a diagonal of 0.5, 1, 1. A matrix with no inverse, such as one with a zero scale,
    // yields all zeros instead of a division by zero.
    float a = m(0, 0), b = m(0, 1), c = m(0, 2);
    float d = m(1, 0), e = m(1, 1), f = m(1, 2);
    float g = m(2, 0), h = m(2, 1), i = m(2, 2);
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    float s = Math::Abs(det) > 1e-20f ? 1.0f / det : 0.0f;
    // Cofactor matrix / det is the inverse transpose; store column-major.
    float cof[3][3] = {{A, B, C},
                       {-(b * i - c * h), a * i - c * g, -(a * h - b * g)},
                       {b * f - c * e, -(a * f - c * d), a * e - b * d}};
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) out[col * 3 + row] = cof[row][col] * s;
}

}  // namespace

GLBackend::GLBackend() : impl_(std::make_unique<Impl>()) {}

GLBackend::~GLBackend() {
    Impl& s = *impl_;
    // A backend that was never initialised must not make GL calls, since there may be no current
    // context to take them.
    if (!s.context) return;
    if (s.frameFence) glDeleteSync(s.frameFence);
    for (auto& [k, p] : s.programs) glDeleteProgram(p.id);
    if (s.sky.id) glDeleteProgram(s.sky.id);
    if (s.ui.id) glDeleteProgram(s.ui.id);
    for (auto& [k, m] : s.meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    // GL ignores the name 0 in these delete calls, so objects that were not created need no check.
    GLuint vaos[3] = {s.emptyVao, s.uiVao, s.partVao};
    glDeleteVertexArrays(3, vaos);
    GLuint bufs[4] = {s.uiVbo, s.uiIbo, s.partVbo, s.partIbo};
    glDeleteBuffers(4, bufs);
    if (s.frameFbo) glDeleteFramebuffers(1, &s.frameFbo);
    if (s.frameColor) glDeleteTextures(1, &s.frameColor);
    if (s.frameDepth) glDeleteRenderbuffers(1, &s.frameDepth);
    // Another backend may have become the active one since, and its id must stay in place.
    if (GLDetail::ActiveContext() == s.context) GLDetail::SetActiveContext(0);
}

bool GLBackend::Init(std::string& error, bool presentToWindow) {
    Impl& s = *impl_;
    // epoxy reports the version as major times ten plus minor, so 33 is 3.3. It asks the current
    // context, which the caller must have set up before Init.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is not available (have " + std::to_string(epoxy_gl_version()) + ")";
        return false;
    }
    s.present = presentToWindow;
    if (!s.BuildPrograms(error)) return false;
    // The id marks which backend owns GPU objects: ReadTexture compares it with the one stored in
    // a render texture, as GL names mean nothing in another context.
    s.context = GLDetail::NewContext();
    GLDetail::SetActiveContext(s.context);

    // A core profile refuses to draw without a bound vertex array, even when the shader reads no
    // attributes, as with the sky triangle.
    glGenVertexArrays(1, &s.emptyVao);
    // Leaves the new vertex array and buffers bound on purpose: the attribute calls that follow
    // are recorded in that vertex array and refer to the array buffer bound at that moment.
    auto makeStream = [](GLuint& vao, GLuint& vbo, GLuint& ibo) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    };
    makeStream(s.uiVao, s.uiVbo, s.uiIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(WidgetVertex), reinterpret_cast<void*>(offsetof(WidgetVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(WidgetVertex), reinterpret_cast<void*>(offsetof(WidgetVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(WidgetVertex), reinterpret_cast<void*>(offsetof(WidgetVertex, color)));
    makeStream(s.partVao, s.partVbo, s.partIbo);
    BindPackedVertexLayout();
    // Unbinding keeps later index buffer binds from changing the particle vertex array.
    glBindVertexArray(0);
    return true;
}

Program* GLBackend::Impl::ProgramFor(const std::string& shader) {
    auto it = programs.find(shader);
    if (it != programs.end()) return &it->second;
    // insert reports true only for a name not seen before, so a bad shader name is logged once and
    // not on every draw.
    if (warnedShaders.insert(shader).second) Log::Warning("renderer: unknown shader \"" + shader + "\", drawing it lit");
    // The lit program must exist, because the result of this lookup is used without a check.
    return &programs.find(std::string(Shader::Lit))->second;
}

void GLBackend::Impl::SetBlend(Blend b) {
    // The cached value must match the real GL state; a direct glEnable or glBlendFunc elsewhere
    // would make this early return skip a needed change.
    if (b == blend) return;
    blend = b;
    if (b == Blend::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up properly in the target: 0.5 drawn over 0
    // stores 0.5, where the colour factors would store 0.25.
    if (b == Blend::Alpha)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFunc(GL_ONE, GL_ONE);
}

void GLBackend::Impl::SetDepthWrite(bool w) {
    if (w == depthWrite) return;
    depthWrite = w;
    glDepthMask(w ? GL_TRUE : GL_FALSE);
}

void GLBackend::Impl::SetPolygonOffset(bool on) {
    if (on == polygonOffset) return;
    polygonOffset = on;
    if (on) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative offsets pull the surface towards the viewer, so one lying flat on another
        // passes the GL_LESS depth test instead of failing or flickering.
        glPolygonOffset(-1.0f, -4.0f);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
}

void GLBackend::Impl::UseProgram(Program& p) {
    if (boundProgram != p.id) {
        glUseProgram(p.id);
        boundProgram = p.id;
    }
    // These come before the stamp check because another program may have changed them since this
    // one was last used.
    SetBlend(p.blend);
    SetDepthWrite(p.depthWrite);
    SetPolygonOffset(p.polygonOffset);
    // Uniform values stay with their program, so one upload per camera is enough however often
    // programs alternate. A change to RenderSettings in the middle of a camera's drawing does not
    // reach programs already stamped.
    if (p.stamp == cameraStamp) return;
    p.stamp = cameraStamp;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProj);
    glUniform3f(p.camPos, camPos.x, camPos.y, camPos.z);
    glUniform3f(p.lightDir, lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(p.lightColor, lightColor.x, lightColor.y, lightColor.z);
    Color a = RenderSettings::ambientLight;
    glUniform3f(p.ambient, a.r, a.g, a.b);
    Color f = RenderSettings::fogColor;
    glUniform3f(p.fogColor, f.r, f.g, f.b);
    glUniform3f(p.fogParams, RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                RenderSettings::fog ? 1.0f : 0.0f);
}

void GLBackend::Impl::ApplyMaterial(Program& p, const Material& m) {
    static const int stId = Shader::PropertyToID("_MainTex_ST");
    static const int cubeId = Shader::PropertyToID("_Cubemap");
    static const int partId = Shader::PropertyToID("_ParticleTex");
    static const int reflId = Shader::PropertyToID("_Reflection");
    static const int glossId = Shader::PropertyToID("_Glossiness");
    static const int visId = Shader::PropertyToID("_Visibility");
    Color c = m.GetColor(Material::colorId());
    glUniform4f(p.color, c.r, c.g, c.b, c.a);
    // Without a stored vector the texture is used at scale 1 with offset 0.
    auto st = m.vectors().find(stId);
    Vector4 s = st == m.vectors().end() ? Vector4{1, 1, 0, 0} : st->second;
    glUniform4f(p.mainST, s.x, s.y, s.z, s.w);
    const auto& tex = m.textures();
    auto find = [&tex](int id) -> Texture* {
        auto it = tex.find(id);
        return it == tex.end() ? nullptr : it->second.get();
    };
    Texture* main = find(Material::mainTexId());
    // A negative location means the shader has no such uniform, which is why the optional values
    // here are tested before use.
    if (p.procedural >= 0) glUniform1i(p.procedural, main ? 0 : 1);
    BindTexture(0, main, Texture2D::whiteTexture().get());
    if (p.cube >= 0) {
        Texture* cube = find(cubeId);
        // A texture of another kind cannot serve a cube sampler, so it is dropped and the scene's
        // reflection takes its place.
        if (cube && cube->kind() != TextureKind::Cubemap) cube = nullptr;
        BindTexture(1, cube ? cube : RenderSettings::reflection().get(), nullptr);
    }
    if (p.particleTex >= 0) {
        Texture* pt = find(partId);
        glUniform1i(p.hasParticleTex, pt ? 1 : 0);
        // Without a texture, unit 2 keeps whatever was bound before; the flag set above tells the
        // shader that there is none. Unit 3 below works the same way.
        if (pt) BindTexture(2, pt, nullptr);
    }
    if (p.reflection >= 0) glUniform1f(p.reflection, m.GetFloat(reflId, 1.0f));
    if (p.gloss >= 0) glUniform1f(p.gloss, m.GetFloat(glossId, 0.6f));
    if (p.visibility >= 0) glUniform1f(p.visibility, m.GetFloat(visId, 1.0f));
    if (p.reflTex >= 0) {
        static const int reflTexId = Shader::PropertyToID("_ReflectionTex");
        Texture* rt = find(reflTexId);
        glUniform1i(p.hasReflTex, rt ? 1 : 0);
        if (rt) BindTexture(3, rt, nullptr);
    }
}

void GLBackend::BeginFrame(int width, int height) {
    Impl& s = *impl_;
    // A minimised window can report a size of 0, which would make an invalid frame buffer, so each
    // side is at least 1.
    s.width = std::max(1, width);
    s.height = std::max(1, height);
    s.EnsureFrameBuffer(s.width, s.height);
    glBindFramebuffer(GL_FRAMEBUFFER, s.frameFbo);
    glViewport(0, 0, s.width, s.height);
    // glClear obeys both the scissor box and the depth mask, so a leftover of either would leave
    // part of the old frame in place. The mask is set directly, past the cache, and the cached
    // value is then brought into line.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    s.depthWrite = true;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Forget GPU copies of meshes nobody holds any more (every couple of seconds).
    if (++s.frameCounter % 120 == 0) {
        // erase returns the next entry, so the iterator moves on by itself only when the entry is
        // kept.
        for (auto it = s.meshes.begin(); it != s.meshes.end();) {
            if (it->second.owner.expired()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                it = s.meshes.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// Runs after the opaque objects so that the depth test rejects sky pixels they already cover.
// Depth writing is off, which leaves the depth buffer as the opaque pass made it for the
// transparent objects that follow.
void GLBackend::Impl::DrawSky(const Matrix4x4& view, const Matrix4x4& proj) {
    // Sky-space: ignore the camera's translation so the far plane rays start at the eye.
    Matrix4x4 inv = (proj * view).inverse();
    glUseProgram(sky.id);
    // Recording the sky program makes the next UseProgram bind its own again; otherwise the
    // transparent pass could draw with the sky shader.
    boundProgram = sky.id;
    SetBlend(Blend::Opaque);
    SetDepthWrite(false);
    SetPolygonOffset(false);
    // A fragment exactly on the far plane has depth 1, equal to the cleared value, and GL_LESS
    // would reject it.
    glDepthFunc(GL_LEQUAL);
    glUniformMatrix4fv(skyInvViewProj, 1, GL_FALSE, inv.m);
    glUniform3f(sky.camPos, camPos.x, camPos.y, camPos.z);
    glUniform3f(sky.lightDir, lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(sky.lightColor, lightColor.x, lightColor.y, lightColor.z);
    Color t = RenderSettings::skyTopColor, h = RenderSettings::skyHorizonColor, g = RenderSettings::skyGroundColor;
    glUniform3f(skyTop, t.r, t.g, t.b);
    glUniform3f(skyHorizon, h.r, h.g, h.b);
    glUniform3f(skyGround, g.r, g.g, g.b);
    Color f = RenderSettings::fogColor;
    glUniform3f(sky.fogColor, f.r, f.g, f.b);
    glUniform3f(sky.fogParams, RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                RenderSettings::fog ? 1.0f : 0.0f);
    bool sun = RenderSettings::sunSize > 0.0f && (lightColor.x + lightColor.y + lightColor.z) > 0.0f;
    // The sun is compared by cosine: a size of 2 degrees gives about 0.9994. The value 2 is above
    // any cosine, so no direction can reach it and the sun stays hidden.
    glUniform1f(skySunCos, sun ? Math::Cos(RenderSettings::sunSize * Math::Deg2Rad) : 2.0f);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao);
    // Three vertices without any buffer; the shader can only place them by vertex number.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // The transparent pass relies on both of these being back to what DrawCamera set.
    glEnable(GL_CULL_FACE);
    glDepthFunc(GL_LESS);
}

// Builds one camera-facing quad per particle on the CPU and uploads the quads of all systems
// together. Each system then gets a single draw call over its own range of indices, in the order
// of the culled list.
void GLBackend::Impl::DrawParticles(const CullResult& seen, const Matrix4x4& view, RenderStats& stats) {
    if (seen.particles.empty()) return;
    Matrix4x4 camToWorld = view.inverse();
    // The camera's own axes in world space turn every quad to face the view. Camera space looks
    // down -z, so its +z axis points back at the viewer and serves as the normal.
    Vector3 right = camToWorld.MultiplyVector({1, 0, 0}).normalized();
    Vector3 up = camToWorld.MultiplyVector({0, 1, 0}).normalized();
    Vector3 back = camToWorld.MultiplyVector({0, 0, 1}).normalized();
    scratchVerts.clear();
    scratchIdx.clear();
    struct Run {
        Material* material;
        uint32_t first, count;
    };
    std::vector<Run> runs;
    runs.reserve(seen.particles.size());
    for (ParticleSystem* ps : seen.particles) {
        uint32_t first = static_cast<uint32_t>(scratchIdx.size());
        for (const Particle& p : ps->particles()) {
            // Age runs from 0 at birth to 1 at the end of life. With size 2 and endSize 0.5, a
            // particle at half its life is scaled by 0.75, and the final 0.5 makes that a half
            // width of 0.75.
            float age = 1.0f - Math::Clamp01(p.remainingLifetime / p.lifetime);
            float size = p.size * Math::Lerp(1.0f, ps->overLifetime.endSize, age) * 0.5f;
            Color c = p.color;
            c.a *= Math::Lerp(1.0f, ps->overLifetime.endAlpha, age);
            Vector3 w = ps->WorldPosition(p);
            uint32_t base = static_cast<uint32_t>(scratchVerts.size());
            const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
            for (auto& k : corners) {
                Vector3 q = w + right * (k[0] * size) + up * (k[1] * size);
                // Corners at -1 and 1 map to texture coordinates 0 and 1.
                scratchVerts.push_back({q.x, q.y, q.z, back.x, back.y, back.z, ToByte(c.r), ToByte(c.g), ToByte(c.b),
                                        ToByte(c.a), k[0] * 0.5f + 0.5f, k[1] * 0.5f + 0.5f});
            }
            scratchIdx.insert(scratchIdx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        uint32_t count = static_cast<uint32_t>(scratchIdx.size()) - first;
        // A system without live particles adds no indices and gets no draw call.
        if (count) runs.push_back({ps->material.get(), first, count});
        stats.particlesDrawn += ps->particleCount();
    }
    if (scratchIdx.empty()) return;
    glBindVertexArray(partVao);
    Upload(partVbo, partIbo, partVboBytes, partIboBytes, scratchVerts.data(),
           static_cast<GLsizeiptr>(scratchVerts.size() * sizeof(PackedVertex)), scratchIdx.data(),
           static_cast<GLsizeiptr>(scratchIdx.size() * sizeof(uint32_t)));
    // The vertices are already in world space, so model and normal matrices are identity.
    Matrix4x4 identity;
    float nm[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // A mirrored view reverses the winding of the quads, and culling would then remove them.
    glDisable(GL_CULL_FACE);
    for (const Run& r : runs) {
        static Material fallback{std::string(Shader::Particle)};
        Material& m = r.material ? *r.material : fallback;
        // Only the additive particle shader is kept as named; a material with any other shader is
        // drawn with the normal particle one.
        Program& p = *ProgramFor(m.shader() == Shader::ParticleAdditive ? m.shader() : std::string(Shader::Particle));
        UseProgram(p);
        ApplyMaterial(p, m);
        glUniformMatrix4fv(p.model, 1, GL_FALSE, identity.m);
        glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, nm);
        // The offset is in bytes: a run starting at index 60, after ten quads, begins at byte 240.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(r.first) * sizeof(uint32_t)));
        stats.drawCalls++;
        stats.triangles += static_cast<int>(r.count / 3);
    }
    glEnable(GL_CULL_FACE);
}

void GLBackend::DrawCamera(Camera& cam, const Matrix4x4& view, const Matrix4x4& proj, const CullResult& seen,
                           RenderStats& stats) {
    Impl& s = *impl_;
    if (RenderTexture* rt = cam.targetTexture().get()) {
        // If the target cannot be prepared the camera is skipped before any state has changed.
        if (!s.EnsureRenderTexture(*rt)) return;
        glBindFramebuffer(GL_FRAMEBUFFER, rt->gpuFramebuffer);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, s.frameFbo);
    }
    Rect r = cam.pixelRect();
    GLint vx = static_cast<GLint>(r.x), vy = static_cast<GLint>(r.y);
    // A very thin rect could truncate to 0 pixels, so at least one is kept.
    GLsizei vw = std::max(1, static_cast<int>(r.width)), vh = std::max(1, static_cast<int>(r.height));
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport, so without the scissor box a camera covering half the screen
    // would wipe the other half too.
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    // Must precede the clears, which leave depth untouched while depth writing is off.
    s.SetDepthWrite(true);
    switch (cam.clearFlags) {
        case CameraClearFlags::Skybox: {
            Color h = RenderSettings::skyHorizonColor;
            glClearColor(h.r, h.g, h.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::SolidColor: {
            Color c = cam.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }

    Matrix4x4 vp = proj * view;
    std::memcpy(s.viewProj, vp.m, sizeof s.viewProj);
    s.camPos = view.inverse().GetPosition();
    Light* light = Light::main();
    if (light && (light->cullingMask & cam.cullingMask) != 0) {
        s.lightDir = light->direction().normalized();
        s.lightColor = Vector3{light->color.r, light->color.g, light->color.b} * light->intensity;
    } else {
        // With no light for this camera the colour is black, while the direction remains a unit
        // vector that shaders can use.
        s.lightDir = {0, -1, 0};
        s.lightColor = {0, 0, 0};
    }
    // A new stamp makes every program fetch the values above again at its next use; without it
    // they would keep those of the previous camera.
    ++s.cameraStamp;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our front faces wind clockwise on screen (see Mesh); mirrored renders flip that.
    glFrontFace(cam.invertCulling ? GL_CCW : GL_CW);

    auto drawList = [&](const std::vector<DrawItem>& items) {
        const Material* lastMat = nullptr;
        Program* prog = nullptr;
        const Matrix4x4* lastModel = nullptr;
        for (const DrawItem& d : items) {
            // Items that share a material in a row cost one upload, so grouped lists draw faster.
            if (d.material != lastMat) {
                prog = s.ProgramFor(d.material->shader());
                s.UseProgram(*prog);
                s.ApplyMaterial(*prog, *d.material);
                lastMat = d.material;
                // The new material may use another program, which holds its own model matrix, and
                // the reflection matrix below depends on the material. Both must be sent again
                // even if the object is the same.
                lastModel = nullptr;
            }
            GpuMesh* g = s.EnsureMesh(*d.mesh);
            // A mesh that could not be prepared or has no triangles is passed over without ending
            // the list.
            if (!g || g->indexCount == 0) continue;
            if (d.model != lastModel) {
                glUniformMatrix4fv(prog->model, 1, GL_FALSE, d.model->m);
                float nm[9];
                NormalMatrix(*d.model, nm);
                glUniformMatrix3fv(prog->normalMat, 1, GL_FALSE, nm);
                lastModel = d.model;
                if (prog->reflProj >= 0) {
                    // The surface's matrix works on positions without the object's scale.
                    static const int projId = Shader::PropertyToID("_ProjMatrix");
                    const Vector3 sc = d.renderer ? d.renderer->transform()->lossyScale() : Vector3::one();
                    const Matrix4x4 refl = d.material->GetMatrix(projId) * Matrix4x4::Scale(sc);
                    glUniformMatrix4fv(prog->reflProj, 1, GL_FALSE, refl.m);
                }
            }
            glBindVertexArray(g->vao);
            glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
            stats.drawCalls++;
            stats.triangles += g->indexCount / 3;
        }
    };
    // Opaque surfaces fill the depth buffer first, the sky then covers what is left, and
    // transparent items and particles blend over both. Drawing the sky last would paint over
    // transparent pixels that wrote no depth.
    drawList(seen.opaque);
    if (cam.clearFlags == CameraClearFlags::Skybox) s.DrawSky(view, proj);
    drawList(seen.transparent);
    s.DrawParticles(seen, view, stats);

    // The next camera, the UI and the final copy start from this state. A scissor box left on
    // would crop them, and a target texture left bound would receive their output.
    s.SetBlend(Blend::Opaque);
    s.SetDepthWrite(true);
    s.SetPolygonOffset(false);
    glFrontFace(GL_CW);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, s.frameFbo);
    glViewport(0, 0, s.width, s.height);
}

void GLBackend::DrawUI(const WidgetRenderBatch& ui, RenderStats& stats) {
    Impl& s = *impl_;
    if (ui.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, s.frameFbo);
    glViewport(0, 0, s.width, s.height);
    // The UI lies over the scene in the order of its commands. Turning the depth test off also
    // stops depth writes.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(s.ui.id);
    s.boundProgram = s.ui.id;
    glUniform2f(s.uiScreen, static_cast<float>(s.width), static_cast<float>(s.height));
    glBindVertexArray(s.uiVao);
    // One upload serves all commands; each draws a range of the shared index buffer.
    s.Upload(s.uiVbo, s.uiIbo, s.uiVboBytes, s.uiIboBytes, ui.vertices().data(),
             static_cast<GLsizeiptr>(ui.vertices().size() * sizeof(WidgetVertex)), ui.indices().data(),
             static_cast<GLsizeiptr>(ui.indices().size() * sizeof(uint32_t)));
    for (const WidgetDrawCommand& c : ui.commands()) {
        if (c.indexCount == 0) continue;
        if (c.clipped) {
            // Rounding outwards keeps partly covered edge pixels: 10.4 to 20.2 becomes 10 to 21, a
            // width of 11. A box left empty is skipped, since a negative size is a GL error.
            int x0 = static_cast<int>(Math::Floor(c.clip.xMin())), y0 = static_cast<int>(Math::Floor(c.clip.yMin()));
            int x1 = static_cast<int>(Math::Ceil(c.clip.xMax())), y1 = static_cast<int>(Math::Ceil(c.clip.yMax()));
            if (x1 <= x0 || y1 <= y0) continue;
            glEnable(GL_SCISSOR_TEST);
            glScissor(x0, y0, x1 - x0, y1 - y0);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        s.SetBlend(c.blend == WidgetBlend::Additive ? Blend::Additive : Blend::Alpha);
        s.BindTexture(0, c.texture.get(), Texture2D::whiteTexture().get());
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(c.firstIndex) * sizeof(uint32_t)));
        stats.drawCalls++;
        stats.triangles += static_cast<int>(c.indexCount / 3);
    }
    glDisable(GL_SCISSOR_TEST);
    s.SetBlend(Blend::Opaque);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

void GLBackend::EndFrame() {
    Impl& s = *impl_;
    if (!s.present) {
        // No swap throttles an offscreen run, and the driver would queue frame after frame (and
        // their memory). Let at most one frame run behind: wait for the previous one to finish.
        GLsync done = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        // The flush sends the new fence to the GPU, so that the next EndFrame has something it can
        // wait for.
        glFlush();
        if (s.frameFence) {
            constexpr GLuint64 kWaitNs = 1'000'000'000;
            // Each wait lasts at most one second and is repeated on a timeout. A failed wait ends
            // the loop too, so an error cannot hang it.
            while (glClientWaitSync(s.frameFence, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNs) == GL_TIMEOUT_EXPIRED) {
            }
            glDeleteSync(s.frameFence);
        }
        s.frameFence = done;
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.frameFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Both rectangles have the same size, so pixels are copied one to one. The swap that shows
    // them is not done here and is left to the caller.
    glBlitFramebuffer(0, 0, s.width, s.height, 0, 0, s.width, s.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, s.frameFbo);
}

Image GLBackend::ReadFrame() {
    Impl& s = *impl_;
    Image img;
    // Before the first BeginFrame there is no frame buffer, and the caller gets an empty image.
    if (!s.frameFbo) return img;
    img.width = s.fboW;
    img.height = s.fboH;
    img.rgba.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.frameFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Waits until the GPU has finished the frame, so it is slow. Rows arrive bottom row first, as
    // GL stores them.
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, s.frameFbo);
    return img;
}

Image GLBackend::ReadTexture(const RenderTexture& rt) {
    Impl& s = *impl_;
    Image img;
    // A texture that was never drawn into, or was last prepared by another backend, has no usable
    // frame buffer here and gives an empty image.
    if (rt.gpuContext != s.context || !rt.gpuFramebuffer) return img;
    img.width = rt.width();
    img.height = rt.height();
    img.rgba.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, rt.gpuFramebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, s.frameFbo);
    return img;
}

// Blocks until the GPU has completed every command issued so far, unlike EndFrame, which may leave
// the latest frame running.
void GLBackend::Finish() { glFinish(); }

