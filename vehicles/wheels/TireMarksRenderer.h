#pragma once
#include <vector>

#include "engine/core/Vector3.h"

/// Tyre marks laid by the wheels. Until the mark renderer is built this keeps the most recent
/// mark points (a ring of `capacity`) so that what the wheels lay can be checked; it draws nothing.
class TireMarksRenderer {
public:
    struct Mark {
        Vector3 position, normal;
        float pressure = 0, intensity = 0, width = 0;
        int previous = -1;
    };
    static constexpr int capacity = 1024;

    /// Adds a mark point joined to `lastIndex` (-1 starts a strip); returns its index.
    static int AddMark(Vector3 position, Vector3 normal, float pressure, float intensity, float width, int lastIndex);
    static const std::vector<Mark>& marks() { return marks_; }
    static int count() { return count_; }
    static void Clear() {
        marks_.clear();
        count_ = 0;
    }

private:
    static inline std::vector<Mark> marks_;
    static inline int count_ = 0;
};
