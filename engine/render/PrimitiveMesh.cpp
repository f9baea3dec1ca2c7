/*
 * Builds box, plane, quad, cylinder and cone meshes as plain CPU arrays and merges one mesh into
 * another. Flat faces go through AddQuad, while the cylinder caps and the cone push their vertices
 * directly. Vertices, normals, colours and uvs grow in step, so one index addresses all four, and
 * each batch of triangles is offset by the vertex count taken before its vertices were added.
 * Bounds are recalculated last, once the vertices are final.
 */
#include "engine/render/PrimitiveMesh.h"

namespace {
void AddQuad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color col, float tiles = 1.0f) {
    // a-b-c-d clockwise seen from the front (the side Cross(b - a, c - a) points to).
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    // One normal, taken from the first three corners, serves all four vertices, so the quad has to
    // be flat. For the corners of Plane, b - a is (0, 0, 2z) and c - a is (2x, 0, 2z), whose cross
    // product is (0, 4xz, 0): the face points to +y.
    Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    for (Vector3 p : {a, b, c, d}) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
        m.colors.push_back(col);
    }
    m.uv.insert(m.uv.end(), {{0, 0}, {0, tiles}, {tiles, tiles}, {tiles, 0}});
    // Two triangles, a-b-c and a-c-d, share the diagonal a-c and keep the winding of the quad.
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
}  // namespace

MeshPtr PrimitiveMesh::Box(Vector3 s, Color col) {
    auto m = std::make_shared<Mesh>();
    m->name = "Box";
    Vector3 h = s * 0.5f;
    // Corners 0 to 3 go round the -z side, and 4 to 7 repeat them on the +z side. Each face below
    // gets its own four vertices, 24 in all, because the normals differ at shared corners.
    Vector3 p[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                    {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    AddQuad(*m, p[0], p[3], p[2], p[1], col);  // -z
    AddQuad(*m, p[5], p[6], p[7], p[4], col);  // +z
    AddQuad(*m, p[4], p[7], p[3], p[0], col);  // -x
    AddQuad(*m, p[1], p[2], p[6], p[5], col);  // +x
    AddQuad(*m, p[3], p[7], p[6], p[2], col);  // +y
    AddQuad(*m, p[4], p[0], p[1], p[5], col);  // -y
    m->RecalculateBounds();
    return m;
}

MeshPtr PrimitiveMesh::Plane(float sx, float sz, Color col, float tiles) {
    auto m = std::make_shared<Mesh>();
    m->name = "Plane";
    float x = sx * 0.5f, z = sz * 0.5f;
    AddQuad(*m, {-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, col, tiles);
    m->RecalculateBounds();
    return m;
}

MeshPtr PrimitiveMesh::Quad(Color col) {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    AddQuad(*m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, col);
    m->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    m->RecalculateBounds();
    return m;
}

MeshPtr PrimitiveMesh::CylinderX(float r, float w, int seg, Color col) {
    auto m = std::make_shared<Mesh>();
    m->name = "Cylinder";
    // Fewer than three segments enclose no volume, and zero would divide by zero in ring.
    seg = seg < 3 ? 3 : seg;
    float hx = w * 0.5f;
    auto ring = [&](int i) {
        float a = static_cast<float>(i) / static_cast<float>(seg) * Math::PI * 2.0f;
        return Vector3{0, Math::Cos(a) * r, Math::Sin(a) * r};
    };
    for (int i = 0; i < seg; ++i) {
        Vector3 p0 = ring(i), p1 = ring(i + 1);
        Vector3 l0{-hx, p0.y, p0.z}, l1{-hx, p1.y, p1.z}, r0{hx, p0.y, p0.z}, r1{hx, p1.y, p1.z};
        // Tread, then the two caps as triangle fans folded into quads with the centre.
        AddQuad(*m, l0, l1, r1, r0, col);
        uint32_t base = static_cast<uint32_t>(m->vertices.size());
        // The caps need their own vertices, since their normals differ from the tread's. The -x
        // fan takes l1 before l0, the reverse of the +x fan, so that it faces the other way.
        for (Vector3 p : {Vector3{hx, 0, 0}, r0, r1, Vector3{-hx, 0, 0}, l1, l0}) {
            m->vertices.push_back(p);
            // The sign of x tells the caps apart, so the width has to be positive.
            m->normals.push_back(p.x > 0 ? Vector3::right() : Vector3::left());
            m->colors.push_back(col * 0.8f + Color(0, 0, 0, 0.2f));
            m->uv.push_back({p.y, p.z});
        }
        m->triangles.insert(m->triangles.end(), {base, base + 1, base + 2, base + 3, base + 4, base + 5});
    }
    // Fix the tread normals to point outwards radially (smooth look).
    for (size_t i = 0; i < m->vertices.size(); ++i)
        if (Math::Abs(m->normals[i].x) < 0.5f) m->normals[i] = Vector3{0, m->vertices[i].y, m->vertices[i].z}.normalized();
    m->RecalculateBounds();
    return m;
}

// Only the sloping side is built; the base stays open. Each segment has three vertices of its own,
// which keeps the shading flat.
MeshPtr PrimitiveMesh::ConeY(float r, float h, int seg, Color col) {
    auto m = std::make_shared<Mesh>();
    m->name = "Cone";
    seg = seg < 3 ? 3 : seg;
    for (int i = 0; i < seg; ++i) {
        float a0 = static_cast<float>(i) / static_cast<float>(seg) * Math::PI * 2.0f;
        float a1 = static_cast<float>(i + 1) / static_cast<float>(seg) * Math::PI * 2.0f;
        Vector3 p0{Math::Cos(a0) * r, 0, Math::Sin(a0) * r}, p1{Math::Cos(a1) * r, 0, Math::Sin(a1) * r};
        Vector3 top{0, h, 0};
        uint32_t base = static_cast<uint32_t>(m->vertices.size());
        Vector3 n = Vector3::Cross(top - p0, p1 - p0).normalized();
        if (n.y < 0) n = -n;
        for (Vector3 p : {p0, top, p1}) {
            m->vertices.push_back(p);
            m->normals.push_back(n);
            m->colors.push_back(col);
            m->uv.push_back({p.x, p.z});
        }
        // Wind so the outside is the front.
        Vector3 f = Vector3::Cross(top - p0, p1 - p0);
        // p0 + p1 points from the axis out through the segment. With r = 1, h = 2 and four
        // segments, the first f is (2, 1, 2) and its dot product with (1, 0, 1) is 4, so the order
        // p0, top, p1 is kept.
        if (Vector3::Dot(f, p0 + p1) >= 0)
            m->triangles.insert(m->triangles.end(), {base, base + 1, base + 2});
        else
            m->triangles.insert(m->triangles.end(), {base, base + 2, base + 1});
    }
    m->RecalculateBounds();
    return m;
}

// The two meshes must be different objects, because the index loop walks src.triangles while
// dst.triangles grows. Missing normals, colours or uvs in src are filled with defaults to keep the
// arrays of dst in step.
void PrimitiveMesh::Append(Mesh& dst, const Mesh& src, Vector3 offset) {
    uint32_t base = static_cast<uint32_t>(dst.vertices.size());
    size_t n = src.vertices.size();
    for (size_t i = 0; i < n; ++i) {
        dst.vertices.push_back(src.vertices[i] + offset);
        dst.normals.push_back(i < src.normals.size() ? src.normals[i] : Vector3::up());
        dst.colors.push_back(i < src.colors.size() ? src.colors[i] : Color::white());
        dst.uv.push_back(i < src.uv.size() ? src.uv[i] : Vector2{});
    }
    for (uint32_t t : src.triangles) dst.triangles.push_back(base + t);
    dst.RecalculateBounds();
}
