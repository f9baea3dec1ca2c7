/*
 * Accumulates frame time and interpolates by the elapsed share: 2.5 of 10 seconds between 100 and
 * 500 gives 200.
 */
#include "foundation/GoToValueInTime.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"

void GoToValueInTime::Update() {
    m_ActualLerpTime += Time::deltaTime();
    actualLerpValue = Math::Lerp(m_FromLerp, m_ToLerp, (m_ActualLerpTime * 100.0f / m_TimeForLerpInSeconds) / 100.0f);
}
