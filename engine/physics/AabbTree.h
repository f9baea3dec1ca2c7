#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Vector3.h"

/// A bounding volume hierarchy over axis-aligned boxes for ray queries (engine internal).
/// Nodes are flattened depth first (an inner node's first child follows it), so a walk reads
/// memory mostly forwards. Leaves hold runs of "slots"; order()[slot] is the box index the slot
/// stands for, so a user can store its items in slot order and read leaves contiguously.
class AabbTree {
public:
    struct Box {
        Vector3 min, max;
    };
    /// A segment from + t·delta, t in [0, limit], prepared for slab tests.
    struct Ray {
        float origin[3];
        float inverse[3];
        int negative[3];  // 1 where inverse < 0: the ray enters through the box's upper face
    };

    /// Builds the tree over the boxes (median splits, at most leafSize boxes per leaf).
    void Build(const std::vector<Box>& boxes, int leafSize);
    /// Box index for each slot.
    const std::vector<int>& order() const { return order_; }
    bool empty() const { return nodes_.empty(); }

    static Ray MakeRay(Vector3 from, Vector3 delta);

    /// Visits the leaves whose boxes the ray touches for t ≤ limit, nearer boxes first.
    /// visit(firstSlot, slotCount, limit) tests the leaf's items and returns the new limit
    /// (lower after a closer hit); boxes starting beyond it are skipped. Returns the final limit.
    template <class Visit>
    float Raycast(const Ray& ray, float limit, Visit&& visit) const;

    /// Entry parameter of the ray into the box lo..hi, or a value above limit when it misses
    /// the box for t in [0, limit].
    static float Enter(const float lo[3], const float hi[3], const Ray& r, float limit) {
        const float* b[2] = {lo, hi};
        return Enter(b[r.negative[0]][0], b[1 - r.negative[0]][0], b[r.negative[1]][1], b[1 - r.negative[1]][1],
                     b[r.negative[2]][2], b[1 - r.negative[2]][2], r, limit);
    }

private:
    struct Node {
        float bounds[2][3];  // lower and upper corner
        int32_t index;       // leaf: first slot; inner: second child's node index
        int32_t count;       // leaf: slot count; inner: 0 (first child is the next node)
    };
    struct Pending {
        int32_t node;
        float t;
    };
    int BuildRange(const std::vector<Box>& boxes, std::vector<Vector3>& centres, int begin, int end, int leafSize);
    // Slab test on the near and far face of each axis, without branches.
    static float Enter(float nx, float fx, float ny, float fy, float nz, float fz, const Ray& r, float limit) {
        const float ax = (nx - r.origin[0]) * r.inverse[0], bx = (fx - r.origin[0]) * r.inverse[0];
        const float ay = (ny - r.origin[1]) * r.inverse[1], by = (fy - r.origin[1]) * r.inverse[1];
        const float az = (nz - r.origin[2]) * r.inverse[2], bz = (fz - r.origin[2]) * r.inverse[2];
        float t0 = ax > ay ? ax : ay;
        t0 = t0 > az ? t0 : az;
        t0 = t0 > 0.0f ? t0 : 0.0f;
        float t1 = bx < by ? bx : by;
        t1 = t1 < bz ? t1 : bz;
        t1 = t1 < limit ? t1 : limit;
        return t0 <= t1 ? t0 : limit + 1.0f;
    }
    static float Enter(const Node& n, const Ray& r, float limit) {
        return Enter(n.bounds[r.negative[0]][0], n.bounds[1 - r.negative[0]][0], n.bounds[r.negative[1]][1],
                     n.bounds[1 - r.negative[1]][1], n.bounds[r.negative[2]][2], n.bounds[1 - r.negative[2]][2], r, limit);
    }

    std::vector<Node> nodes_;
    std::vector<int> order_;
};

template <class Visit>
float AabbTree::Raycast(const Ray& ray, float limit, Visit&& visit) const {
    if (nodes_.empty() || Enter(nodes_[0], ray, limit) > limit) return limit;
    // Depth is at most log2(boxes) + 1 with median splits, far below the stack size.
    Pending stack[64];
    int depth = 0;
    int32_t node = 0;
    for (;;) {
        const Node& n = nodes_[static_cast<size_t>(node)];
        if (n.count > 0) {
            limit = visit(n.index, n.count, limit);
        } else {
            const int32_t a = node + 1, b = n.index;
            const float ta = Enter(nodes_[static_cast<size_t>(a)], ray, limit);
            const float tb = Enter(nodes_[static_cast<size_t>(b)], ray, limit);
            const bool ha = ta <= limit, hb = tb <= limit;
            if (ha && hb) {
                const bool aFirst = ta <= tb;
                stack[depth++] = aFirst ? Pending{b, tb} : Pending{a, ta};
                node = aFirst ? a : b;
                continue;
            }
            if (ha || hb) {
                node = ha ? a : b;
                continue;
            }
        }
        // Next pending node that still starts within the limit.
        for (;;) {
            if (depth == 0) return limit;
            const Pending& p = stack[--depth];
            if (p.t <= limit) {
                node = p.node;
                break;
            }
        }
    }
}
