/*
 * Keeps the list of enabled hit boxes, in the order they were enabled, and tests points against
 * them.
 */
#include "engine/ui/UICollider.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Transform.h"

namespace {
std::vector<UICollider*>& gActive = *new std::vector<UICollider*>();  // immortal (see UIPanel)
}

bool UICollider::Contains(Vector3 worldPoint) const {
    Vector3 p = transform()->InverseTransformPoint(worldPoint);
    // Edges count as inside and z is ignored: width 100 around 0 accepts x from -50 to 50.
    return std::fabs(p.x - center.x) <= size.x * 0.5f && std::fabs(p.y - center.y) <= size.y * 0.5f;
}

const std::vector<UICollider*>& UICollider::active() { return gActive; }

void UICollider::OnEnable() { gActive.push_back(this); }
void UICollider::OnDisable() { std::erase(gActive, this); }
