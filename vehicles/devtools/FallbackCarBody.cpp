#include "vehicles/devtools/FallbackCarBody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "scenes/CarTemplateBuilder.h"

CarDefinition FallbackCarBody::Definition() {
    CarDefinition d;
    d.vehicleId = "Fallback";
    d.length = 4.2f;
    d.width = 1.8f;
    d.height = 1.4f;
    d.wheelBase = 2 * halfBase;
    d.trackWidth = 2 * halfTrack;
    d.wheelRadius = wheelHeight;
    d.mass = mass;
    d.centerOfMass = {0, 0.45f, 0.1f};
    // Tyres as the catalogue's templates have them (the content's torque assumes no burnout).
    d.burnout = false;
    return d;
}

GameObject* FallbackCarBody::Build(const std::string& name) {
    GameObject* root = GameObject::Create(name);
    CarTemplateBuilder::BuildPlayer(*root, Definition());
    root->setName(name);
    // No air drag: the car tests measure the car's own top speed on this body.
    root->GetComponent<Rigidbody>()->setDrag(0);
    return root;
}
