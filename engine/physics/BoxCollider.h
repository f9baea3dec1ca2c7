#pragma once
#include "engine/physics/Collider.h"

/// A box of `size` metres centred at `center` in the object's local space.
class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(Vector3 size, Vector3 center = Vector3::zero()) : size_(size), center_(center) {}

    Vector3 size() const { return size_; }
    void setSize(Vector3 s);
    Vector3 center() const { return center_; }
    void setCenter(Vector3 c);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) override;
    Vector3 shapeCenter() const override { return center_; }
    float volume() const override;

private:
    Vector3 size_{1, 1, 1};
    Vector3 center_{};
    Vector3 scaled_{1, 1, 1};
};
