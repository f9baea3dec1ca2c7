#pragma once

/// How a force or torque given to a Rigidbody is interpreted.
enum class ForceMode {
    Force,           // newtons, applied over the next step, divided by mass
    Acceleration,    // m/s², applied over the next step, whatever the mass
    Impulse,         // N·s, applied in full at the next step, divided by mass
    VelocityChange,  // m/s, applied in full at the next step, whatever the mass
};

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal,  // Physics::queriesHitTriggers decides
    Ignore,
    Collide,
};
