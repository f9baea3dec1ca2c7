#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Mesh.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "engine/render/Material.h"
#include "vehicles/render/CommonTools.h"

/// Every skid mark of the level as one dynamic mesh of quads. Wheels report contact points while
/// they slip; each point takes a slot of a ring, consecutive points of one trail are joined by a
/// quad in a second ring, and the oldest quads fade out before their slots are reused. The mesh
/// is uploaded at most once a frame (LateUpdate), only when a quad was added.
class TireMarksRenderer : public Behaviour {
public:
    enum class Mode { Skid = 0, AlwaysMark = 1 };

    /// One point of a trail (a ring slot, reused).
    class MarkPoint {
    public:
        Vector3 pos;
        Vector3 normal;
        Vector4 tangent;  // the trail's sideways direction and 1
        Vector3 posl, posr;  // left and right edge of the mark here
        float intensity = 0;
        int lastIndex = 0;  // the previous point of the same trail, -1 at a trail's start
    };

    /// The live renderer of the level (null when none).
    static inline TireMarksRenderer* Instance = nullptr;

    Mode mode = Mode::Skid;
    float pressureBoost = 0;  // shifts the load bias: 0.5 + 0.5 x pressureBoost
    int maxMarks = 1024;      // quads; the point ring holds twice as many (at least 10 is enforced)
    float minDistance = 0.1f;    // m: a closer point than this to the trail's last one is dropped
    float groundOffset = 0.02f;  // m along the surface normal
    float textureOffsetY = 0.05f;
    float fadeOutRange = 0.5f;   // fraction of the quad ring over which the oldest quads fade in (clamped 0..1)
    MaterialPtr material;

    /// Adds a point to a trail; returns the index to pass as lastIndex next time, or -1 when no
    /// mark is made (lastIndex -1 starts a trail). pressureRatio and skidRatio are 0..1, width in m.
    int AddMark(Vector3 pos, Vector3 normal, float pressureRatio, float skidRatio, float width, int lastIndex);
    /// Empties both rings (when active).
    void Clear();

    int markCount() const { return m_markCount; }
    int segmentCount() const { return m_segmentCount; }
    int markArraySize() const { return m_markArraySize; }
    int segmentArraySize() const { return m_segmentArraySize; }
    const MarkPoint& markPoint(int index) const { return m_markPoints[static_cast<size_t>(index)]; }
    /// The mesh of the marks (null before set-up).
    const MeshPtr& mesh() const { return m_mesh; }
    /// Fades the oldest quads and uploads the mesh when something changed (LateUpdate calls it).
    void UpdateMesh();

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override { UpdateMesh(); }
    void OnDestroy() override;

private:
    void Setup();
    void AddSegment(const MarkPoint& first, const MarkPoint& second);

    int m_markCount = 0;
    int m_markArraySize = 0;
    std::vector<MarkPoint> m_markPoints;
    CommonTools::BiasLerpContext m_biasCtx;
    bool m_segmentsUpdated = false;
    int m_segmentCount = 0;
    int m_segmentArraySize = 0;
    MeshPtr m_mesh;
    std::vector<Vector3> m_vertices, m_normals;
    std::vector<Vector4> m_tangents;
    std::vector<Color> m_colors;
    std::vector<Vector2> m_uvs;
    std::vector<uint32_t> m_triangles;
    std::vector<Vector2> m_values;  // per quad: start and end strength
};
