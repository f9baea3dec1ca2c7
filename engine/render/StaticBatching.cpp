/*
 * Copies static opaque meshes into merged ones, grouped by material, layer and grid cell, and
 * hangs the results under the root as new objects. A first pass gathers geometry into a map of
 * batches, moving vertices into the root's space; a second makes the objects. The source renderers
 * are flagged last, and SceneCuller skips flagged ones so the geometry isn't drawn twice.
 */
#include "engine/render/StaticBatching.h"

#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace {
// A batch stays below this many vertices so one upload never gets huge.
constexpr size_t kMaxBatchVertices = 250000;

// Material compares by address, so the order in which batches are created can differ between runs.
struct Key {
    Material* material;
    int layer;
    int cx, cz;
    bool operator<(const Key& o) const {
        return std::tie(material, layer, cx, cz) < std::tie(o.material, o.layer, o.cx, o.cz);
    }
};
struct Batch {
    MaterialPtr material;
    // Starts with one empty mesh so that back() is valid from the first append.
    std::vector<MeshPtr> meshes{std::make_shared<Mesh>()};
};
}  // namespace

int StaticBatching::Combine(GameObject* root, float cellSize) {
    if (!root) return 0;
    // Avoids dividing by zero. With cells this large, scenery is split just where x or z changes
    // sign.
    if (cellSize <= 0.0f) cellSize = 1e9f;
    Matrix4x4 toRoot = root->transform()->worldToLocalMatrix();
    std::map<Key, Batch> batches;
    std::vector<MeshRenderer*> merged;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
        // A renderer with listeners must keep drawing itself, or its callbacks would no longer run
        // before its draw.
        if (!r->enabled() || r->staticBatched() || r->hasWillRender()) continue;
        MeshFilter* f = r->filter();
        const Mesh* src = f ? f->sharedMesh().get() : nullptr;
        if (!src || src->isDynamic() || src->triangles.empty() || src->vertices.empty()) continue;
        bool usable = !r->sharedMaterials().empty();
        // One missing or transparent material rules out the whole renderer, because the batched
        // flag covers all its materials.
        for (const MaterialPtr& m : r->sharedMaterials()) usable = usable && m && !m->isTransparent();
        if (!usable) continue;

        Matrix4x4 m = toRoot * r->transform()->localToWorldMatrix();
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
        Matrix4x4 nm = m.inverse().transpose();
        Bounds b = r->bounds();
        // The grid lies in world space and goes by the box centre, so a mesh is not cut at cell
        // borders. floor keeps cells even across zero: with 120 m cells, x = -30 gives -1 and x =
        // 30 gives 0.
        int cx = static_cast<int>(std::floor(b.center.x / cellSize));
        int cz = static_cast<int>(std::floor(b.center.z / cellSize));
        size_t n = src->vertices.size();
        // An attribute whose count doesn't match the vertices is replaced by a default, keeping
        // the merged arrays equally long.
        bool hasN = src->normals.size() == n, hasC = src->colors.size() == n, hasUV = src->uv.size() == n;
        // Each material gets the full mesh, just as SceneCuller draws it.
        for (const MaterialPtr& mat : r->sharedMaterials()) {
            Batch& batch = batches[Key{mat.get(), r->gameObject()->layer(), cx, cz}];
            batch.material = mat;
            // 240000 vertices plus 20000 more would pass the limit, so a new mesh is started. A
            // single source above the limit still goes in whole.
            if (batch.meshes.back()->vertices.size() + n > kMaxBatchVertices)
                batch.meshes.push_back(std::make_shared<Mesh>());
            Mesh& dst = *batch.meshes.back();
            uint32_t base = static_cast<uint32_t>(dst.vertices.size());
            for (size_t i = 0; i < n; ++i) {
                dst.vertices.push_back(m.MultiplyPoint3x4(src->vertices[i]));
                dst.normals.push_back(hasN ? nm.MultiplyVector(src->normals[i]).normalized() : Vector3::up());
                dst.colors.push_back(hasC ? src->colors[i] : Color::white());
                dst.uv.push_back(hasUV ? src->uv[i] : Vector2{});
            }
            // Mirrored transforms flip the winding; keep front faces where they were.
            float det = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
                        m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
                        m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
            bool flip = det < 0.0f;
            for (size_t i = 0; i + 2 < src->triangles.size(); i += 3) {
                uint32_t a = src->triangles[i], bb = src->triangles[i + 1], c = src->triangles[i + 2];
                // Drops triangles that point outside the source; shifted by base they would pick
                // up another mesh's vertices.
                if (a >= n || bb >= n || c >= n) continue;
                if (flip) std::swap(bb, c);
                dst.triangles.insert(dst.triangles.end(), {base + a, base + bb, base + c});
            }
        }
        merged.push_back(r);
    }
    int made = 0;
    for (auto& [key, batch] : batches) {
        for (MeshPtr& mesh : batch.meshes) {
            // The initial mesh stays empty when the first source alone exceeds the limit.
            if (mesh->triangles.empty()) continue;
            mesh->RecalculateBounds();
            mesh->name = "StaticBatch " + batch.material->name;
            GameObject* go = GameObject::Create(mesh->name, root->transform());
            go->setLayer(key.layer);
            go->AddComponent<MeshFilter>(mesh);
            go->AddComponent<MeshRenderer>(batch.material);
            ++made;
        }
    }
    for (MeshRenderer* r : merged) r->staticBatched_ = true;
    return made;
}
