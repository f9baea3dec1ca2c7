/*
 * Copies a level field by field, so a field added to the class must be added here too.
 */
#include "foundation/VehicleLevelSpec.h"

void VehicleLevelSpec::Clone(const VehicleLevelSpec& m_defaultSpec) {
    // Editing the curve through one spec changes it for all that share it.
    motorCurve = m_defaultSpec.motorCurve;
    maxSpeed = m_defaultSpec.maxSpeed;
    driftPoint = m_defaultSpec.driftPoint;
    driftLimit = m_defaultSpec.driftLimit;
    speedMultiplier = m_defaultSpec.speedMultiplier;
    maxTorque = m_defaultSpec.maxTorque;
}
