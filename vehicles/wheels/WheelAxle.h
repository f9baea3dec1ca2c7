#pragma once
#include "engine/core/Ref.h"

class Wheel;

/// The two wheels of one axle and its anti-roll stiffness.
struct WheelAxle {
    Ref<Wheel> LeftWheel;
    Ref<Wheel> RightWheel;
    float AntiRollForce = 0;
};
