#pragma once
#include "engine/core/Vector3.h"

/// A ray: origin and direction.
struct Ray {
    Vector3 origin;
    Vector3 direction;
};
