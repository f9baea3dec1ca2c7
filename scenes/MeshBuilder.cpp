/*
 * Turns simple solids into one coloured triangle mesh. The shape methods break each solid into
 * quads and triangles and append them to four member arrays, which Build copies into a new Mesh.
 * Separate faces never share vertices, so a hard edge can have a different normal on either side.
 */
#include "scenes/MeshBuilder.h"

#include <cmath>

// Pushes to all three arrays together, which keeps position, colour and uv at the same index; the
// first vertex returns 0.
uint32_t MeshBuilder::Vertex(Vector3 p, Color c, Vector2 uv) {
    vertices_.push_back(p);
    colors_.push_back(c);
    uv_.push_back(uv);
    return static_cast<uint32_t>(vertices_.size() - 1);
}

void MeshBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c) { triangles_.insert(triangles_.end(), {a, b, c}); }

// The corners are pushed in a row, so the first index is enough: with i = 8 the triangles are 8,
// 9, 10 and 8, 10, 11.
void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color col) {
    uint32_t i = Vertex(a, col, {0, 0});
    Vertex(b, col, {1, 0});
    Vertex(c, col, {1, 1});
    Vertex(d, col, {0, 1});
    Triangle(i, i + 1, i + 2);
    Triangle(i, i + 2, i + 3);
}

void MeshBuilder::Hexahedron(const std::array<Vector3, 8>& k, Color col) {
    // Bottom 0..3 and top 4..7, each -x-z, +x-z, +x+z, -x+z.
    Quad(k[0], k[1], k[2], k[3], col);  // bottom, facing down
    // Runs 4, 7, 6, 5 and not 4, 5, 6, 7, which would turn the face downwards into the solid.
    Quad(k[4], k[7], k[6], k[5], col);  // top
    Quad(k[0], k[4], k[5], k[1], col);  // back (-z)
    Quad(k[1], k[5], k[6], k[2], col);  // right (+x)
    Quad(k[2], k[6], k[7], k[3], col);  // front (+z)
    Quad(k[3], k[7], k[4], k[0], col);  // left (-x)
}

void MeshBuilder::Box(Vector3 c, Vector3 s, Color col, const Quaternion& rot) {
    Vector3 h = s * 0.5f;
    std::array<Vector3, 8> k = {Vector3{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z},
                                {-h.x, h.y, -h.z},         {h.x, h.y, -h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    // Turns the corner about the origin before moving it to c; the other order would swing the
    // whole box around the origin.
    for (Vector3& p : k) p = c + rot * p;
    Hexahedron(k, col);
}

void MeshBuilder::Cylinder(Vector3 center, Vector3 axis, float radius, float length, int sides, Color col) {
    Vector3 a = axis.normalized();
    // The cross product with up vanishes for a vertical axis, so a steep one uses right instead.
    // Cross(u, v) points along a, and the winding below depends on that.
    Vector3 u = Vector3::Cross(a, std::fabs(a.y) < 0.9f ? Vector3::up() : Vector3::right()).normalized();
    Vector3 v = Vector3::Cross(a, u);
    Vector3 e0 = center - a * (length * 0.5f), e1 = center + a * (length * 0.5f);
    auto rim = [&](int i) {
        float t = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        return (u * std::cos(t) + v * std::sin(t)) * radius;
    };
    for (int i = 0; i < sides; ++i) {
        Vector3 r0 = rim(i), r1 = rim(i + 1);
        Quad(e0 + r0, e0 + r1, e1 + r1, e1 + r0, col);
        uint32_t c0 = Vertex(e0, col), p0 = Vertex(e0 + r0, col), p1 = Vertex(e0 + r1, col);
        // The rim order is swapped against the other cap, because this end faces along -a.
        Triangle(c0, p1, p0);
        uint32_t c1 = Vertex(e1, col), q0 = Vertex(e1 + r0, col), q1 = Vertex(e1 + r1, col);
        Triangle(c1, q0, q1);
    }
}

void MeshBuilder::Cone(Vector3 base, float radius, float height, int sides, Color col) {
    Vector3 tip = base + Vector3{0, height, 0};
    for (int i = 0; i < sides; ++i) {
        float t0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        float t1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(sides);
        // With sine on x and cosine on z the angle runs from +z towards +x, which makes p0, p1,
        // tip face outwards.
        Vector3 p0 = base + Vector3{std::sin(t0), 0, std::cos(t0)} * radius;
        Vector3 p1 = base + Vector3{std::sin(t1), 0, std::cos(t1)} * radius;
        uint32_t a = Vertex(p0, col), b = Vertex(p1, col), c = Vertex(tip, col);
        Triangle(a, b, c);
        uint32_t d = Vertex(base, col), e = Vertex(p0, col), f = Vertex(p1, col);
        Triangle(d, f, e);
    }
}

MeshPtr MeshBuilder::Build(const std::string& name) const {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    m->vertices = vertices_;
    m->colors = colors_;
    m->uv = uv_;
    m->triangles = triangles_;
    m->RecalculateNormals();
    // Works on copies, so the builder keeps its contents and can take more shapes before another
    // Build.
    m->RecalculateBounds();
    return m;
}
