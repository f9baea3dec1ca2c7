/*
 * Stores tyre marks in a ring of points and a ring of quads and shows them as one mesh. `AddMark`
 * saves a point and, if the trail's previous point is still held, `AddSegment` writes the quad
 * between them into arrays here; `UpdateMesh` later fades the oldest quads and copies the arrays
 * to the mesh. Both counters keep rising until `Setup` or `Clear` zeroes them, and a slot is the
 * counter modulo its ring size.
 */
#include "vehicles/wheels/TireMarksRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

void TireMarksRenderer::Awake() { Instance = this; }

void TireMarksRenderer::OnDestroy() {
    // Only the current holder clears the pointer, so destroying an older renderer leaves a newer
    // one registered.
    if (Instance == this) Instance = nullptr;
}

// Enabling again rebuilds all the arrays, so marks laid before are lost.
void TireMarksRenderer::OnEnable() { Setup(); }

void TireMarksRenderer::Setup() {
    // Marks are stored in world coordinates, so the object must sit unrotated at the origin or
    // they would be drawn displaced.
    transform()->SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<MeshFilter>();
    if (!GetComponent<MeshRenderer>()) {
        if (!material) material = MakeMaterial(Shader::Decal, Color::white(), "TireMarks");
        auto* r = gameObject()->AddComponent<MeshRenderer>(material);
        r->shadowCastingMode = ShadowCastingMode::Off;
    }
    maxMarks = std::max(maxMarks, 10);
    m_markArraySize = maxMarks * 2;
    m_markPoints.assign(static_cast<size_t>(m_markArraySize), MarkPoint{});
    m_segmentArraySize = maxMarks;
    const size_t n = static_cast<size_t>(maxMarks);
    // Each quad owns four vertices and six indices: 1024 quads take 4096 vertices and 6144
    // indices.
    m_vertices.assign(n * 4, Vector3::zero());
    m_normals.assign(n * 4, Vector3::zero());
    m_tangents.assign(n * 4, Vector4{});
    m_colors.assign(n * 4, Color::clear());
    m_uvs.assign(n * 4, Vector2{});
    m_triangles.assign(n * 6, 0);
    m_values.assign(n, Vector2{});
    m_markCount = m_segmentCount = 0;
    // Texture coordinates and indices depend only on the slot, so they are filled once and
    // `UpdateMesh` need not copy them.
    for (size_t s = 0; s < n; ++s) {
        const uint32_t v = static_cast<uint32_t>(s * 4);
        m_uvs[v] = {0, textureOffsetY};
        m_uvs[v + 1] = {1, textureOffsetY};
        m_uvs[v + 2] = {0, 1 - textureOffsetY};
        m_uvs[v + 3] = {1, 1 - textureOffsetY};
        const uint32_t tri[6] = {v, v + 2, v + 1, v + 2, v + 3, v + 1};
        std::copy(tri, tri + 6, m_triangles.begin() + static_cast<std::ptrdiff_t>(s * 6));
    }
    m_mesh = std::make_shared<Mesh>();
    m_mesh->name = "TireMarks";
    m_mesh->MarkDynamic();
    m_mesh->vertices = m_vertices;
    m_mesh->normals = m_normals;
    m_mesh->tangents = m_tangents;
    m_mesh->colors = m_colors;
    m_mesh->uv = m_uvs;
    m_mesh->triangles = m_triangles;
    m_mesh->RecalculateBounds();
    m_mesh->MarkChanged();
    filter->setMesh(m_mesh);
    m_segmentsUpdated = false;
}

int TireMarksRenderer::AddMark(Vector3 pos, Vector3 normal, float pressureRatio, float skidRatio, float width,
                               int lastIndex) {
    if (!isActiveAndEnabled() || m_markArraySize <= 0) return -1;
    float s = CommonTools::BiasedLerp(pressureRatio, 0.5f + 0.5f * pressureBoost, m_biasCtx);
    if (mode == Mode::Skid) s *= skidRatio;
    s = Math::Clamp01(s);
    // Returning -1 also ends the trail when the caller passes it back as `lastIndex`.
    if (s <= 0.0f) return -1;
    const Vector3 p = pos + normal * groundOffset;
    // The old index is returned and its point stays put, so small moves add up until they reach
    // `minDistance`.
    if (lastIndex >= 0 &&
        Vector3::Distance(p, m_markPoints[static_cast<size_t>(lastIndex % m_markArraySize)].pos) < minDistance)
        return lastIndex;
    MarkPoint& cur = m_markPoints[static_cast<size_t>(m_markCount % m_markArraySize)];
    cur.pos = p;
    cur.normal = normal;
    cur.intensity = s;
    cur.lastIndex = lastIndex;
    // Joins only to a point whose slot has not been reused. With 2048 slots and `m_markCount` at
    // 3000, index 953 is still held, but 952 shares its slot with the point just written.
    if (lastIndex >= 0 && lastIndex > m_markCount - m_markArraySize) {
        MarkPoint& prev = m_markPoints[static_cast<size_t>(lastIndex % m_markArraySize)];
        const Vector3 side = Vector3::Cross(p - prev.pos, normal).normalized();
        const Vector3 half = side * (width * 0.5f);
        cur.posl = p + half;
        cur.posr = p - half;
        cur.tangent = Vector4{side.x, side.y, side.z, 1};
        // A trail's first point had no direction when it was added, so it takes its edges and
        // tangent from the second.
        if (prev.lastIndex < 0) {
            prev.tangent = cur.tangent;
            prev.posl = prev.pos + half;
            prev.posr = prev.pos - half;
        }
        AddSegment(prev, cur);
    }
    return m_markCount++;
}

void TireMarksRenderer::AddSegment(const MarkPoint& first, const MarkPoint& second) {
    const size_t v = static_cast<size_t>(m_segmentCount % m_segmentArraySize) * 4;
    m_vertices[v] = first.posl;
    m_vertices[v + 1] = first.posr;
    m_vertices[v + 2] = second.posl;
    m_vertices[v + 3] = second.posr;
    m_normals[v] = m_normals[v + 1] = first.normal;
    m_normals[v + 2] = m_normals[v + 3] = second.normal;
    m_tangents[v] = m_tangents[v + 1] = first.tangent;
    m_tangents[v + 2] = m_tangents[v + 3] = second.tangent;
    m_colors[v] = m_colors[v + 1] = Color{0, 0, 0, first.intensity};
    m_colors[v + 2] = m_colors[v + 3] = Color{0, 0, 0, second.intensity};
    // The unfaded strengths are kept apart because `UpdateMesh` overwrites the alpha in
    // `m_colors`; fading from that alpha would compound.
    m_values[v / 4] = {first.intensity, second.intensity};
    // Quads not filled yet collapse onto the first vertex, so they draw nothing.
    if (m_segmentCount == 0)
        for (size_t i = 4; i < m_vertices.size(); ++i) m_vertices[i] = m_vertices[0];
    m_segmentsUpdated = true;
    ++m_segmentCount;
}

void TireMarksRenderer::UpdateMesh() {
    if (!m_segmentsUpdated || !m_mesh) return;
    m_segmentsUpdated = false;
    const int ring = m_segmentArraySize;
    const int k = static_cast<int>(Math::Clamp01(fadeOutRange) * static_cast<float>(ring));
    if (k > 0) {
        // Lets fading set in only as the ring fills up. With a ring of 1024 and `k` at 512, up to
        // 512 quads stay unfaded; at 600, `i` starts at 424 and the oldest 88 are dimmed; from
        // 1024 on, it starts at 0 and the oldest quad's start is fully transparent.
        const int i0 = std::max(0, ring - m_segmentCount);
        const int oldest = std::max(0, m_segmentCount - ring);
        const float invK = 1.0f / static_cast<float>(k);
        for (int i = i0; i < k; ++i) {
            const int seg = (oldest + (i - i0)) % ring;
            const size_t v = static_cast<size_t>(seg) * 4;
            const float f = static_cast<float>(i) * invK;
            const Vector2 strength = m_values[static_cast<size_t>(seg)];
            m_colors[v].a = m_colors[v + 1].a = f * strength.x;
            m_colors[v + 2].a = m_colors[v + 3].a = invK + f * strength.y;
        }
    }
    m_mesh->vertices = m_vertices;
    m_mesh->normals = m_normals;
    m_mesh->tangents = m_tangents;
    m_mesh->colors = m_colors;
    m_mesh->RecalculateBounds();
    m_mesh->MarkChanged();
}

void TireMarksRenderer::Clear() {
    if (!isActiveAndEnabled() || !m_mesh) return;
    m_segmentCount = m_markCount = 0;
    // Quads collapsed onto one point draw nothing, so colours and the other arrays can keep their
    // old values.
    std::fill(m_vertices.begin(), m_vertices.end(), Vector3::zero());
    m_mesh->vertices = m_vertices;
    m_mesh->RecalculateBounds();
    m_mesh->MarkChanged();
}
