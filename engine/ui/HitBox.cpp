/*
 * Tests world points against a local box and keeps the shared list of enabled boxes current
 * through OnEnable() and OnDisable().
 */
#include "engine/ui/HitBox.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Transform.h"

namespace {
std::vector<HitBox*>& gActive = *new std::vector<HitBox*>();  // immortal (see Panel)
}

bool HitBox::Contains(Vector3 worldPoint) const {
    Vector3 p = transform()->InverseTransformPoint(worldPoint);
    // Edges count as inside: centre 0 and width 100 accept x from -50 to 50.
    return std::fabs(p.x - center.x) <= size.x * 0.5f && std::fabs(p.y - center.y) <= size.y * 0.5f;
}

const std::vector<HitBox*>& HitBox::active() { return gActive; }

void HitBox::OnEnable() { gActive.push_back(this); }
void HitBox::OnDisable() { std::erase(gActive, this); }
