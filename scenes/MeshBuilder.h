#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Mesh.h"
#include "engine/core/Quaternion.h"

/// Accumulates vertices, colours and triangles for the generated scene and car meshes.
/// Faces are wound so that Cross(b - a, c - a) points out of the solid.
class MeshBuilder {
public:
    uint32_t Vertex(Vector3 p, Color c, Vector2 uv = {});
    void Triangle(uint32_t a, uint32_t b, uint32_t c);
    /// A flat quad a-b-c-d (counter-clockwise seen from the front).
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color col);
    /// A solid from 8 corners: bottom ring then top ring, each ordered -x-z, +x-z, +x+z, -x+z.
    void Hexahedron(const std::array<Vector3, 8>& corners, Color col);
    /// An axis-aligned box, optionally turned by rot about its centre.
    void Box(Vector3 center, Vector3 size, Color col, const Quaternion& rot = Quaternion::identity());
    /// A closed cylinder along `axis` (a unit vector) centred on `center`.
    void Cylinder(Vector3 center, Vector3 axis, float radius, float length, int sides, Color col);
    /// A cone standing on +y with its base centred at `base`.
    void Cone(Vector3 base, float radius, float height, int sides, Color col);
    bool empty() const { return vertices_.empty(); }
    /// The mesh with normals and bounds computed.
    MeshPtr Build(const std::string& name) const;

private:
    std::vector<Vector3> vertices_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<uint32_t> triangles_;
};
