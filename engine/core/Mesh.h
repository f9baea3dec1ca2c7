#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector4.h"

/// Triangle mesh data shared by rendering and physics: vertex arrays and triangle indices
/// whose front face is the side Cross(b - a, c - a) points to. Renderers re-upload when version() changes.
class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<Color> colors;
    std::vector<Vector2> uv;
    std::vector<uint32_t> triangles;

    /// Call after editing the arrays so renderers upload them again.
    void MarkChanged() { ++version_; }
    /// Hint that the arrays change every frame (streamed buffers).
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }
    unsigned version() const { return version_; }

    void Clear();
    /// Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    int vertexCount() const { return static_cast<int>(vertices.size()); }

private:
    Bounds bounds_;
    unsigned version_ = 1;
    bool dynamic_ = false;
};

using MeshPtr = std::shared_ptr<Mesh>;
