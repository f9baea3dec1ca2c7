#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Rigidbody.h"

/// On a licence course's object: each time the course is shown again its loose cones stand
/// where they were placed, so a retry starts with the gates and slalom the first run had.
class CourseCones : public Behaviour {
public:
    bool takesStepCallbacks() const override { return false; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    struct Placed {
        Ref<Rigidbody> body;
        Vector3 position;
        Quaternion rotation;
    };
    std::vector<Placed> placed_;
};
