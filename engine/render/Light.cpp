/*
 * Each Light adds itself to a shared list on construction and leaves it on destruction, and main()
 * scans that list for the brightest one in use.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"

std::vector<Light*>& Light::registry() {
    static std::vector<Light*> list;
    return list;
}

Light::Light() { registry().push_back(this); }

Light::~Light() { std::erase(registry(), this); }

Vector3 Light::direction() const { return transform() ? transform()->forward() : Vector3::down(); }

Light* Light::main() {
    Light* best = nullptr;
    for (Light* l : registry()) {
        if (!l->gameObject() || !l->isActiveAndEnabled()) continue;
        // The strict comparison lets the earliest constructed light win a tie.
        if (!best || l->intensity > best->intensity) best = l;
    }
    return best;
}
