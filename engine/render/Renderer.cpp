/*
 * Keeps a shared list of renderers from construction to destruction, and each renderer's materials
 * and pre-draw listeners. materials_ and own_ run in parallel: own_[i] says whether slot i already
 * counts as this renderer's own, so material() and materials() copy a shared material at most
 * once.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

std::vector<Renderer*>& Renderer::registry() {
    static std::vector<Renderer*> list;
    return list;
}

Renderer::Renderer() {
    auto& r = registry();
    registryIndex_ = r.size();
    r.push_back(this);
}

Renderer::~Renderer() {
    auto& r = registry();
    // Removes in constant time by moving the last entry into the gap, so the order changes:
    // deleting A from A, B, C leaves C, B, and C takes index 0.
    Renderer* last = r.back();
    r[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    r.pop_back();
}

void Renderer::setSharedMaterial(MaterialPtr m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        own_.push_back(false);
    } else {
        materials_[0] = std::move(m);
        own_[0] = false;
    }
}

void Renderer::setSharedMaterials(std::vector<MaterialPtr> m) {
    materials_ = std::move(m);
    own_.assign(materials_.size(), false);
}

MaterialPtr Renderer::material() {
    if (materials_.empty()) {
        materials_.push_back(std::make_shared<Material>());
        own_.push_back(true);
    }
    if (!own_[0]) {
        if (materials_[0]) {
            auto copy = std::make_shared<Material>(*materials_[0]);
            copy->name = materials_[0]->name + " (Instance)";
            materials_[0] = std::move(copy);
        } else {
            materials_[0] = std::make_shared<Material>();
        }
        own_[0] = true;
    }
    return materials_[0];
}

void Renderer::setMaterial(MaterialPtr m) {
    setSharedMaterial(std::move(m));
    // Must follow setSharedMaterial, which clears the flag. material() then returns this very
    // object instead of a copy.
    own_[0] = true;
}

const std::vector<MaterialPtr>& Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i) {
        if (own_[i]) continue;
        if (materials_[i]) {
            auto copy = std::make_shared<Material>(*materials_[i]);
            copy->name = materials_[i]->name + " (Instance)";
            materials_[i] = std::move(copy);
        } else {
            materials_[i] = std::make_shared<Material>();
        }
        own_[i] = true;
    }
    return materials_;
}

void Renderer::AddWillRender(const void* key, std::function<void(Camera&)> fn) {
    // A key has one listener at most; adding it again replaces the old one and moves it to the
    // end.
    RemoveWillRender(key);
    willRender_.push_back({key, std::move(fn)});
}

void Renderer::RemoveWillRender(const void* key) {
    std::erase_if(willRender_, [key](const Listener& l) { return l.key == key; });
}

void Renderer::NotifyWillRender(Camera& cam) {
    // Copy: a listener may remove itself.
    auto copy = willRender_;
    for (auto& l : copy) l.fn(cam);
}
