#include "vehicles/FallbackCarBody.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/CarTemplateTuning.h"

GameObject* FallbackCarBody::Build(const std::string& name) {
    GameObject* root = GameObject::Create(name);
    const int player = LayerMask::NameToLayer("Player");
    // A negative index means the project has no such layer, so the root keeps its default one.
    if (player >= 0) root->setLayer(player);
    // Each child copies its parent's layer at creation, so the root's layer must be set before the
    // first call.
    auto child = [](const char* n, Transform* parent, Vector3 local) {
        GameObject* go = GameObject::Create(n, parent);
        go->setLayer(parent->gameObject()->layer());
        go->transform()->setLocalPosition(local);
        return go;
    };
    Transform* r = root->transform();
    child("COM", r, {0, 0.45f, 0.1f});
    GameObject* sway = child("SuspensionPivot", r, {0, 0, 0});
    GameObject* shake = child("RoughnessPivot", sway->transform(), {0, 0, 0});
    GameObject* kasa = child("kasa", shake->transform(), {0, 0, 0});
    // The body sits above the wheels' reach so that only the wheels touch the road.
    kasa->AddComponent<BoxCollider>(Vector3(1.8f, 0.9f, 4.2f), Vector3(0, 1.0f, 0));
    child("FrontViewPos", r, {0, 1.3f, 0.4f});
    const struct { const char* wheel; const char* visual; float x, z; } wheels[] = {
        {"FL", "FL_visual", -halfTrack, halfBase},
        {"FR", "FR_visual", halfTrack, halfBase},
        {"RL", "RL_visual", -halfTrack, -halfBase},
        {"RR", "RR_visual", halfTrack, -halfBase},
    };
    // Wheel and visual are siblings at the same spot, and CarSetup pairs them by name prefix:
    // "FL_visual" starts with "FL". It also takes the height, 0.36, as the wheel radius because
    // that lies between 0.15 and 0.8.
    for (const auto& w : wheels) {
        child(w.wheel, r, {w.x, wheelHeight, w.z});
        child(w.visual, r, {w.x, wheelHeight, w.z});
    }
    auto* rb = root->AddComponent<Rigidbody>();
    rb->setMass(mass);
    rb->setAngularDrag(0.05f);
    // Tyres as the catalogue's templates have them (the content's torque assumes no burnout).
    root->AddComponent<CarTemplateTuning>()->burnout = false;
    return root;
}
