/*
 * Scales desiredSpeed by where the distance lies between min and max; a distance of 0 leaves speed
 * unchanged.
 */
#include "race/test.h"

#include <cmath>

#include "engine/core/Math.h"

void test::Update() {
    // Distance 10 between 5 and 15 gives 0.5, so a desiredSpeed of 25 yields 12.5.
    intensity = Math::InverseLerp(min, max, std::fabs(distance));
    if (distance > 0) speed = (1 - intensity) * desiredSpeed;
    else if (distance < 0) speed = intensity * desiredSpeed;
}
