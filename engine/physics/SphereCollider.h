/*
 * Declares a sphere collider whose local radius and centre are kept apart from the scaled radius
 * that its physics shape uses.
 */
#pragma once
#include "engine/physics/Collider.h"

/// A sphere of `radius` metres centred at `center` in the object's local space.
class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, Vector3 center = Vector3::zero()) : radius_(radius), center_(center) {}

    float radius() const { return radius_; }
    void setRadius(float r);
    Vector3 center() const { return center_; }
    void setCenter(Vector3 c);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) override;
    Vector3 shapeCenter() const override { return center_; }
    float volume() const override;

private:
    float radius_ = 0.5f;
    Vector3 center_{};
    // Radius after scaling, written by BuildShape and read by volume(), so the volume follows the
    // shape last built.
    float scaledRadius_ = 0.5f;
};
