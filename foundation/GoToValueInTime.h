#pragma once
#include "engine/core/Behaviour.h"

/// Moves a value linearly from m_FromLerp to m_ToLerp over m_TimeForLerpInSeconds, then holds it.
class GoToValueInTime : public Behaviour {
public:
    float m_TimeForLerpInSeconds = 10.0f;
    float m_ActualLerpTime = 0.0f;
    float actualLerpValue = 0.0f;
    float m_FromLerp = 100.0f;
    float m_ToLerp = 500.0f;

protected:
    void Update() override;
};
