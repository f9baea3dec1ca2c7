#pragma once
#include "engine/physics/Collider.h"

/// A capsule along a local axis (direction 0 = x, 1 = y, 2 = z): `height` metres end to end
/// including the two hemispheres of `radius`.
class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, int direction = 1, Vector3 center = Vector3::zero())
        : radius_(radius), height_(height), direction_(direction), center_(center) {}

    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    int direction() const { return direction_; }
    void setDirection(int d);
    Vector3 center() const { return center_; }
    void setCenter(Vector3 c);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) override;
    Vector3 shapeCenter() const override { return center_; }
    float volume() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
    Vector3 center_{};
    float scaledRadius_ = 0.5f, scaledHeight_ = 2.0f;
};
