/*
 * Creates, refreshes and frees the GL objects behind shaders, textures, render textures, meshes
 * and the main frame buffer. BuildPrograms links its programs through Link and Compile, while
 * BindTexture goes through EnsureTexture, which passes render textures on to EnsureRenderTexture.
 * The texture and mesh paths return early when the recorded version still matches, and otherwise
 * upload and record the new one. All of it needs the owning GL context to be current, and the
 * uploads change GL bindings that callers may have to set again.
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Cubemap.h"
#include "engine/render/GLBackendImpl.h"
#include "engine/render/GLShaderSources.h"
#include "engine/render/Texture2D.h"

namespace {
// Incremented before use, so the first context gets 1 and 0 stays free to mean none.
unsigned g_contextCounter = 0;
unsigned g_activeContext = 0;

// Frees the GL objects of a texture that dies while its context is current.
void ReleaseTexture(Texture& t) {
    // GL names are only meaningful in their own context: the same number could belong to a
    // different live texture here, so handles from another context are left alone.
    if (t.gpuContext != g_activeContext || g_activeContext == 0) return;
    GLuint tex = t.gpuHandle;
    glDeleteTextures(1, &tex);
    // Only render textures own a frame buffer, and their depth buffer is 0 when they were made
    // without depth.
    if (t.kind() == TextureKind::RenderTexture) {
        GLuint fb = t.gpuFramebuffer, db = t.gpuDepth;
        if (fb) glDeleteFramebuffers(1, &fb);
        if (db) glDeleteRenderbuffers(1, &db);
    }
}

// Returns a shader the caller must delete, or 0 with GL's log in error. The log is cut to the
// local buffer if it is longer.
GLuint Compile(GLenum type, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

namespace GLDetail {
unsigned NewContext() { return ++g_contextCounter; }
void SetActiveContext(unsigned context) {
    g_activeContext = context;
    // With no active context the hook is removed, so textures that die after shutdown make no GL
    // calls.
    SetTextureReleaseHook(context ? &ReleaseTexture : nullptr);
}
unsigned ActiveContext() { return g_activeContext; }

// Returns a program the caller owns, or 0 with the reason in error; no shader object outlives a
// failed call.
GLuint Link(const std::string& vs, const std::string& fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it once the program goes. Doing it
    // before the status check covers both success and failure.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader link failed: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace GLDetail

// Stops at the first program that fails and returns false, with the shader's name put before the
// message for the mesh variants.
bool GLBackend::Impl::BuildPrograms(std::string& error) {
    using namespace GLShaderSources;
    // GLSL wants the version directive ahead of the code, so each variant's defines go between
    // this line and the shared fragment source.
    const std::string header = "#version 330 core\n";
    struct Variant {
        std::string_view shader;
        const char* defines;
        Blend blend;
        bool depthWrite;
        bool offset;
    };
    // The blended variants leave depth writes off, so they do not hide what is drawn behind them
    // later. Decal alone asks for polygon offset, since it lies on another surface and would
    // otherwise fight with it for depth. ParticleAdditive sets two defines to combine both code
    // paths.
    const Variant variants[] = {
        {Shader::Lit, "#define LIT\n", Blend::Opaque, true, false},
        {Shader::Unlit, "#define UNLIT\n", Blend::Opaque, true, false},
        {Shader::CarPaint, "#define PAINT\n", Blend::Opaque, true, false},
        {Shader::Glass, "#define GLASS\n", Blend::Alpha, false, false},
        {Shader::Decal, "#define DECAL\n", Blend::Alpha, false, true},
        {Shader::Additive, "#define ADDITIVE\n", Blend::Additive, false, false},
        {Shader::Particle, "#define PARTICLE\n", Blend::Alpha, false, false},
        {Shader::ParticleAdditive, "#define PARTICLE\n#define ADDITIVE\n", Blend::Additive, false, false},
        {Shader::Blit, "#define BLIT\n", Blend::Opaque, true, false},
        {Shader::Reflective, "#define REFLECTIVE\n", Blend::Opaque, true, false},
    };
    for (const Variant& v : variants) {
        Program p;
        p.id = GLDetail::Link(header + kMeshVertex, header + v.defines + kMeshFragment, error);
        if (!p.id) {
            error = std::string(v.shader) + ": " + error;
            return false;
        }
        GLuint id = p.id;
        auto loc = [id](const char* n) { return glGetUniformLocation(id, n); };
        p.viewProj = loc("uViewProj");
        p.model = loc("uModel");
        p.normalMat = loc("uNormalMat");
        p.mainST = loc("uMainST");
        p.color = loc("uColor");
        p.mainTex = loc("uMainTex");
        p.cube = loc("uCube");
        p.particleTex = loc("uParticleTex");
        p.hasParticleTex = loc("uHasParticleTex");
        p.procedural = loc("uProcedural");
        p.camPos = loc("uCamPos");
        p.lightDir = loc("uLightDir");
        p.lightColor = loc("uLightColor");
        p.ambient = loc("uAmbient");
        p.fogColor = loc("uFogColor");
        p.fogParams = loc("uFogParams");
        p.reflection = loc("uReflection");
        p.gloss = loc("uGloss");
        p.visibility = loc("uVisibility");
        p.reflProj = loc("uReflProj");
        p.reflTex = loc("uReflTex");
        p.hasReflTex = loc("uHasReflTex");
        p.blend = v.blend;
        p.depthWrite = v.depthWrite;
        p.polygonOffset = v.offset;
        // glUniform1i writes to the program in use, so it must be bound first. Sampler units stay
        // stored in the program: 0 main, 1 cube, 2 particle, 3 reflection. They must differ where
        // sampler types differ, because GL refuses to draw with a 2D and a cube sampler on one
        // unit.
        glUseProgram(p.id);
        glUniform1i(p.mainTex, 0);
        glUniform1i(p.cube, 1);
        glUniform1i(p.particleTex, 2);
        if (p.reflTex >= 0) glUniform1i(p.reflTex, 3);
        programs.emplace(std::string(v.shader), p);
    }
    sky.id = GLDetail::Link(header + kSkyVertex, header + kSkyFragment, error);
    if (!sky.id) return false;
    skyInvViewProj = glGetUniformLocation(sky.id, "uInvViewProj");
    skyTop = glGetUniformLocation(sky.id, "uSkyTop");
    skyHorizon = glGetUniformLocation(sky.id, "uSkyHorizon");
    skyGround = glGetUniformLocation(sky.id, "uSkyGround");
    skySunCos = glGetUniformLocation(sky.id, "uSunCos");
    // Uniforms the sky shares with the mesh shaders reuse the Program fields; the rest have their
    // own members in Impl.
    sky.camPos = glGetUniformLocation(sky.id, "uCamPos");
    sky.lightDir = glGetUniformLocation(sky.id, "uLightDir");
    sky.lightColor = glGetUniformLocation(sky.id, "uLightColor");
    sky.fogColor = glGetUniformLocation(sky.id, "uFogColor");
    sky.fogParams = glGetUniformLocation(sky.id, "uFogParams");
    ui.id = GLDetail::Link(header + kUIVertex, header + kUIFragment, error);
    if (!ui.id) return false;
    uiScreen = glGetUniformLocation(ui.id, "uScreen");
    glUseProgram(ui.id);
    glUniform1i(glGetUniformLocation(ui.id, "uMainTex"), 0);
    // Leaves GL matching boundProgram, which starts at 0.
    glUseProgram(0);
    return true;
}

// Returns the GL name for a non-null texture and sets target to the binding point it needs. Render
// textures take their own path, because their storage is drawn into rather than uploaded.
GLuint GLBackend::Impl::EnsureTexture(Texture* t, GLenum& target) {
    target = t->kind() == TextureKind::Cubemap ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    if (t->kind() == TextureKind::RenderTexture) {
        auto* rt = static_cast<RenderTexture*>(t);
        if (!EnsureRenderTexture(*rt)) return 0;
        return rt->gpuHandle;
    }
    // A handle made in another context counts as no handle, so a new name is generated and the old
    // one is not deleted here.
    bool fresh = t->gpuContext != context || t->gpuHandle == 0;
    // Filter, wrap and mip bias are applied further down, so they too are refreshed only when the
    // version changes.
    if (!fresh && t->gpuVersion == t->version()) return t->gpuHandle;
    if (fresh) {
        GLuint name = 0;
        glGenTextures(1, &name);
        t->gpuHandle = name;
        t->gpuContext = context;
    }
    glActiveTexture(GL_TEXTURE7);  // scratch unit: uploads don't disturb bound units
    glBindTexture(target, t->gpuHandle);
    bool mips = false;
    if (t->kind() == TextureKind::Texture2D) {
        auto* t2 = static_cast<Texture2D*>(t);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2->width(), t2->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t2->pixels().data());
        // Point filtering never reads smaller levels, so building them would be wasted work.
        mips = t2->mipmaps() && t->filterMode != FilterMode::Point;
    } else {
        auto* c = static_cast<Cubemap*>(t);
        // The six face targets are consecutive enum values in the order +X, -X, +Y, -Y, +Z, -Z, so
        // face(f) has to follow that order.
        for (int f = 0; f < 6; ++f)
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, c->size(), c->size(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, c->face(f).data());
        mips = true;
    }
    // Must come after the level 0 upload, since the smaller levels are computed from it.
    if (mips) glGenerateMipmap(target);
    GLint mag = t->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // A mipmap filter on a texture with only level 0 would make it incomplete and unusable for
    // sampling, so without mips this falls back to GL_LINEAR. With mips, Trilinear blends between
    // two levels and the remaining non-point mode picks the nearest one.
    GLint min = t->filterMode == FilterMode::Point ? GL_NEAREST
                : mips ? (t->filterMode == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                       : GL_LINEAR;
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, min);
    // Cube maps clamp whatever their wrap mode says, which avoids blending in texels from the
    // opposite edge of a face.
    GLint wrap = target == GL_TEXTURE_CUBE_MAP || t->wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
    if (target == GL_TEXTURE_CUBE_MAP) glTexParameteri(target, GL_TEXTURE_WRAP_R, wrap);
    glTexParameterf(target, GL_TEXTURE_LOD_BIAS, t->mipMapBias);
    t->gpuVersion = t->version();
    return t->gpuHandle;
}

// Rebuilds the colour texture, frame buffer and optional depth buffer together whenever the
// context or version changes or created_ is unset. The old picture is lost in a rebuild.
bool GLBackend::Impl::EnsureRenderTexture(RenderTexture& rt) {
    bool fresh = rt.gpuContext != context || rt.gpuHandle == 0;
    if (!fresh && rt.gpuVersion == rt.version() && rt.created_) return true;
    // Old objects are deleted only if they belong to this context.
    if (!fresh) {
        GLuint tex = rt.gpuHandle, fb = rt.gpuFramebuffer, db = rt.gpuDepth;
        glDeleteTextures(1, &tex);
        if (fb) glDeleteFramebuffers(1, &fb);
        if (db) glDeleteRenderbuffers(1, &db);
    }
    GLuint tex = 0, fb = 0, db = 0;
    glGenTextures(1, &tex);
    glActiveTexture(GL_TEXTURE7);
    glBindTexture(GL_TEXTURE_2D, tex);
    GLenum internal = rt.format() == RenderTextureFormat::ARGBHalf ? GL_RGBA16F : GL_RGBA8;
    // The null pointer reserves storage without copying, so the byte type given here does not
    // limit the half-float format.
    glTexImage2D(GL_TEXTURE_2D, 0, internal, rt.width(), rt.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLint filter = rt.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    // Defaults the other way from EnsureTexture: here only Repeat repeats, there only Clamp clamps
    // a 2D texture.
    GLint wrap = rt.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glGenFramebuffers(1, &fb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    if (rt.depth() > 0) {
        glGenRenderbuffers(1, &db);
        glBindRenderbuffer(GL_RENDERBUFFER, db);
        // A depth of 24 gets a 24-bit buffer, 16 gets a 16-bit one, and 0 skips this block and
        // leaves db at 0.
        glRenderbufferStorage(GL_RENDERBUFFER, rt.depth() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                              rt.width(), rt.height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, db);
    }
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // New storage has undefined contents, so it starts as transparent black. The clear colour
    // stays changed afterwards.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // Goes back to the main frame buffer, not to whatever was bound on entry; a caller drawing
    // into another target must bind that again.
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    rt.gpuHandle = tex;
    rt.gpuFramebuffer = fb;
    rt.gpuDepth = db;
    rt.gpuContext = context;
    rt.gpuVersion = rt.version();
    rt.created_ = true;
    if (!complete) Log::Error("renderer: render texture frame buffer incomplete");
    return complete;
}

// Uses fallback when t is null or yields no GL name. The target follows whichever texture was
// chosen, so a cube unit needs a cube map as its fallback.
void GLBackend::Impl::BindTexture(int unit, Texture* t, Texture* fallback) {
    GLenum target = GL_TEXTURE_2D;
    GLuint name = t ? EnsureTexture(t, target) : 0;
    if (!name && fallback) name = EnsureTexture(fallback, target);
    // The unit is selected only now because EnsureTexture may have switched to unit 7 for an
    // upload.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(target, name);
}

// Streams vertex and index data into buffers that only grow. The new size is at least double the
// old: with 1000 bytes allocated, 1200 needed gives 2000, and 5000 needed gives 5000.
void GLBackend::Impl::Upload(GLuint vbo, GLuint ibo, GLsizeiptr& vboBytes, GLsizeiptr& iboBytes, const void* v,
                             GLsizeiptr vb, const void* i, GLsizeiptr ib) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    if (vb > vboBytes) {
        vboBytes = std::max(vb, vboBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, vboBytes, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, vb, v);
    // The index buffer binding is stored in the bound vertex array, so the caller must bind the
    // matching one before calling.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    if (ib > iboBytes) {
        iboBytes = std::max(ib, iboBytes * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, iboBytes, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, ib, i);
}

// Returns the cached buffers for a non-null mesh, uploading when its version has moved. The
// pointer stays valid while the entry exists, since unordered_map does not move its elements when
// it grows.
GpuMesh* GLBackend::Impl::EnsureMesh(const MeshPtr& mesh) {
    const Mesh* key = mesh.get();
    auto it = meshes.find(key);
    if (it != meshes.end()) {
        GpuMesh& g = it->second;
        // Compares ownership rather than addresses, and this still works after the old mesh has
        // expired. Neither side ordering before the other means both share one owner.
        bool same = !g.owner.owner_before(mesh) && !mesh.owner_before(g.owner);
        if (!same) g.version = 0;  // a new mesh at the address of a dead one
        g.owner = mesh;
        // This path does not touch the bound vertex array, whereas an upload leaves g.vao bound.
        if (g.version == mesh->version()) return &g;
    } else {
        GpuMesh g;
        g.owner = mesh;
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        // The attribute pointers capture the vertex buffer bound at this moment. Later uploads
        // refill the same buffer names, so the layout is set only once.
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        BindPackedVertexLayout();
        it = meshes.emplace(key, g).first;
    }
    GpuMesh& g = it->second;
    const Mesh& m = *mesh;
    size_t n = m.vertices.size();
    scratchVerts.resize(n);
    // An optional array counts only if it has one entry per vertex; otherwise the up vector, white
    // or a zero uv fills in for the whole mesh.
    bool hasN = m.normals.size() == n, hasC = m.colors.size() == n, hasUV = m.uv.size() == n;
    for (size_t i = 0; i < n; ++i) {
        PackedVertex& v = scratchVerts[i];
        v.px = m.vertices[i].x;
        v.py = m.vertices[i].y;
        v.pz = m.vertices[i].z;
        Vector3 nn = hasN ? m.normals[i] : Vector3::up();
        v.nx = nn.x;
        v.ny = nn.y;
        v.nz = nn.z;
        Color c = hasC ? m.colors[i] : Color::white();
        v.r = ToByte(c.r);
        v.g = ToByte(c.g);
        v.b = ToByte(c.b);
        v.a = ToByte(c.a);
        Vector2 uv = hasUV ? m.uv[i] : Vector2{};
        v.u = uv.x;
        v.v = uv.y;
    }
    // Triangles pointing past the vertex arrays would make the GPU read garbage: drop them.
    const std::vector<uint32_t>* idx = &m.triangles;
    // Rounds down to whole triangles: 8 indices give 8 / 3 * 3 = 6.
    size_t triCount = m.triangles.size() / 3 * 3;
    bool bad = false;
    // Stops at the first bad index. A mesh without one and without leftovers uploads its own
    // array, with no copy.
    for (size_t i = 0; i < triCount && !bad; ++i) bad = m.triangles[i] >= n;
    if (bad || triCount != m.triangles.size()) {
        scratchIdx.clear();
        for (size_t i = 0; i + 2 < m.triangles.size(); i += 3)
            if (m.triangles[i] < n && m.triangles[i + 1] < n && m.triangles[i + 2] < n)
                scratchIdx.insert(scratchIdx.end(), {m.triangles[i], m.triangles[i + 1], m.triangles[i + 2]});
        idx = &scratchIdx;
    }
    // Has to precede the index buffer binding below, which would otherwise be recorded in another
    // mesh's vertex array.
    glBindVertexArray(g.vao);
    GLenum usage = m.isDynamic() ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    GLsizeiptr vb = static_cast<GLsizeiptr>(n * sizeof(PackedVertex));
    GLsizeiptr ib = static_cast<GLsizeiptr>(idx->size() * sizeof(uint32_t));
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    // Dynamic meshes reuse storage that is large enough: after 100 vertices (3600 bytes), 80
    // (2880) fit in place, while 120 (4320) allocate anew. Static meshes get new storage on each
    // upload.
    if (m.isDynamic() && vb <= g.vboBytes) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, vb, scratchVerts.data());
    } else {
        glBufferData(GL_ARRAY_BUFFER, vb, scratchVerts.data(), usage);
        g.vboBytes = vb;
    }
    if (m.isDynamic() && ib <= g.iboBytes) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, ib, idx->data());
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, ib, idx->data(), usage);
        g.iboBytes = ib;
    }
    // Taken from the filtered list, so dropped triangles are not counted.
    g.indexCount = static_cast<GLsizei>(idx->size());
    g.version = m.version();
    return &g;
}

// Returns at once when the size is unchanged, leaving bindings alone. On a resize the GL names
// stay the same and only their storage is replaced, and frameFbo ends up bound.
void GLBackend::Impl::EnsureFrameBuffer(int w, int h) {
    if (frameFbo && w == fboW && h == fboH) return;
    if (!frameFbo) {
        glGenFramebuffers(1, &frameFbo);
        glGenTextures(1, &frameColor);
        glGenRenderbuffers(1, &frameDepth);
    }
    glBindTexture(GL_TEXTURE_2D, frameColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mipmaps, which this texture does not have.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, frameDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frameDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("renderer: frame buffer incomplete");
    fboW = w;
    fboH = h;
}

