/*
 * Builds game objects, hands them to their scene and looks them up. The scene owns each object and
 * the object owns its components, while the links back to them are plain pointers. Create wires
 * the Transform by hand; later components pass through Attach, which wakes them. The searches
 * share one list, gathered afresh from the loaded scenes on each call.
 */
#include "engine/core/GameObject.h"

#include "engine/core/ObjectSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

GameObject::GameObject(const std::string& name) { name_ = name; }

GameObject::~GameObject() {
    // Components go first (they may still look at their object), the Transform last.
    for (size_t i = components_.size(); i-- > 0;) components_[i].reset();
    components_.clear();
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene() : SceneManager::CreationScene();
    auto owned = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* go = owned.get();
    go->scene_ = scene;
    auto t = std::make_unique<Transform>();
    go->transform_ = t.get();
    t->gameObject_ = go;
    t->transform_ = t.get();
    t->awoken_ = true;
    // The Transform has to be first in the list, because the destructor releases components from
    // the back and so leaves it for last.
    go->components_.push_back(std::move(t));
    scene->objects_.push_back(std::move(owned));
    scene->roots_.push_back(go->transform_);
    if (parent) go->transform_->SetParent(parent, false);
    return go;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->transform_ = transform_;
    components_.push_back(std::move(c));
    if (++componentsAdded_ == 0) componentsAdded_ = 1;  // 0 marks a cache never filled
    // Waking comes last so that the component's links, its list entry and the counter are already
    // in place for code run by it.
    ObjectSystem::WakeComponent(raw);
}

void GameObject::SetLayerRecursively(int l) {
    setLayer(l);
    for (Transform* c : transform_->children()) c->gameObject()->SetLayerRecursively(l);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    ObjectSystem::RefreshActive(this);
}

std::vector<GameObject*> GameObject::AllObjects() {
    std::vector<GameObject*> out;
    for (Scene* s : SceneManager::LoadedScenes())
        for (auto& go : s->objects_)
            if (!go->destroyMarked_) out.push_back(go.get());
    return out;
}

GameObject* GameObject::Find(const std::string& name) {
    size_t slash = name.find('/');
    std::string head = slash == std::string::npos ? name : name.substr(0, slash);
    for (GameObject* go : AllObjects()) {
        // For "a/b/c", head is "a" and "b/c" goes to Transform::Find. A match whose path fails or
        // ends in an inactive object is passed over, and the next object named "a" is tried.
        if (!go->activeInHierarchy() || go->name() != head) continue;
        if (slash == std::string::npos) return go;
        if (Transform* t = go->transform()->Find(name.substr(slash + 1)))
            if (t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (GameObject* go : AllObjects())
        if (go->activeInHierarchy() && go->tag_ == tag) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (GameObject* go : AllObjects())
        if (go->activeInHierarchy() && go->tag_ == tag) out.push_back(go);
    return out;
}
