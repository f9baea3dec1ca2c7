#pragma once
#include "engine/core/Color.h"
#include "engine/core/Mesh.h"

/// Simple meshes for scene builders, tests and tools (flat-shaded, with normals, uv and colour).
class PrimitiveMesh {
public:
    /// Axis-aligned box of `size` centred on the origin.
    static MeshPtr Box(Vector3 size, Color color = Color::white());
    /// Flat rectangle in the x-z plane facing +y, `sizeX` by `sizeZ`, uv tiled `tiles` times.
    static MeshPtr Plane(float sizeX, float sizeZ, Color color = Color::white(), float tiles = 1.0f);
    /// Unit rectangle in the x-y plane centred on the origin, facing -z (towards a camera behind
    /// it looking down +z), uv 0..1 from the bottom left: the full-screen quad of a camera.
    static MeshPtr Quad(Color color = Color::white());
    /// Cylinder along the x axis (a wheel), radius and width, `segments` around.
    static MeshPtr CylinderX(float radius, float width, int segments = 16, Color color = Color::white());
    /// Cone along +y (a tree), base radius, height, `segments` around.
    static MeshPtr ConeY(float radius, float height, int segments = 10, Color color = Color::white());
    /// Appends `src` moved by `offset` into `dst` (building compound props).
    static void Append(Mesh& dst, const Mesh& src, Vector3 offset);
};
