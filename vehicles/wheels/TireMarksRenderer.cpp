#include "vehicles/wheels/TireMarksRenderer.h"

int TireMarksRenderer::AddMark(Vector3 position, Vector3 normal, float pressure, float intensity, float width,
                               int lastIndex) {
    const int index = count_ % capacity;
    Mark m{position, normal, pressure, intensity, width, lastIndex};
    if (static_cast<int>(marks_.size()) < capacity) marks_.push_back(m);
    else marks_[static_cast<size_t>(index)] = m;
    ++count_;
    return index;
}
