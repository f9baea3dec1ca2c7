/*
 * Builds the flattened tree and prepares rays for its slab tests. Build() starts with slots in box
 * order, then BuildRange() recursively reorders order_ so that each node covers one contiguous run
 * of slots. Boxes are never moved; only their indices are.
 */
#include "engine/physics/AabbTree.h"

#include <algorithm>

namespace {
// Stands in for 1/0 on axes the ray does not move along: finite, so 0·it stays 0 for an origin
// on a box face, and large enough to push any other offset out of range.
constexpr float kHuge = 1e30f;
}  // namespace

AabbTree::Ray AabbTree::MakeRay(Vector3 from, Vector3 delta) {
    Ray r{};
    for (int a = 0; a < 3; ++a) {
        r.origin[a] = from[a];
        r.inverse[a] = delta[a] != 0.0f ? 1.0f / delta[a] : kHuge;
        // A still axis has the positive kHuge, so its lower face counts as the near one.
        r.negative[a] = r.inverse[a] < 0.0f ? 1 : 0;
    }
    return r;
}

void AabbTree::Build(const std::vector<Box>& boxes, int leafSize) {
    nodes_.clear();
    order_.resize(boxes.size());
    if (boxes.empty()) return;
    std::vector<Vector3> centres(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        order_[i] = static_cast<int>(i);
        centres[i] = (boxes[i].min + boxes[i].max) * 0.5f;
    }
    nodes_.reserve(boxes.size() * 2 / static_cast<size_t>(std::max(leafSize, 1)) + 1);
    BuildRange(boxes, centres, 0, static_cast<int>(boxes.size()), std::max(leafSize, 1));
}

int AabbTree::BuildRange(const std::vector<Box>& boxes, std::vector<Vector3>& centres, int begin, int end,
                         int leafSize) {
    // Kept as an index because the recursive calls append to nodes_ and may move its storage.
    const int self = static_cast<int>(nodes_.size());
    nodes_.push_back({});
    Vector3 lo = boxes[static_cast<size_t>(order_[static_cast<size_t>(begin)])].min, hi = lo;
    Vector3 clo = centres[static_cast<size_t>(order_[static_cast<size_t>(begin)])], chi = clo;
    for (int i = begin; i < end; ++i) {
        const size_t k = static_cast<size_t>(order_[static_cast<size_t>(i)]);
        lo = Vector3::Min(lo, boxes[k].min);
        hi = Vector3::Max(hi, boxes[k].max);
        clo = Vector3::Min(clo, centres[k]);
        chi = Vector3::Max(chi, centres[k]);
    }
    Node n{{{lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z}}, begin, end - begin};
    if (end - begin > leafSize) {
        // Split at the median centre along the axis where the centres spread most.
        const Vector3 spread = chi - clo;
        const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
        const int mid = begin + (end - begin) / 2;
        // Only partitions around mid. Five slots from 0 give mid = 2, so runs of 2 and 3; equal
        // centres still split by count, so the recursion ends.
        std::nth_element(order_.begin() + begin, order_.begin() + mid, order_.begin() + end,
                         [&centres, axis](int a, int b) {
                             return centres[static_cast<size_t>(a)][axis] < centres[static_cast<size_t>(b)][axis];
                         });
        // Must come before the other half: this child then lands at self + 1, where Raycast()
        // looks for it.
        BuildRange(boxes, centres, begin, mid, leafSize);
        n.index = BuildRange(boxes, centres, mid, end, leafSize);
        // Zero marks an inner node; a leaf holds at least one slot.
        n.count = 0;
    }
    nodes_[static_cast<size_t>(self)] = n;
    return self;
}
