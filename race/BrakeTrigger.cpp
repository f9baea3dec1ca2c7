/*
 * Raises the brake signal only on a brake course, outside replays, for a car body.
 */
#include "race/BrakeTrigger.h"

#include "foundation/Delegates.h"
#include "race/FinishTrigger.h"

void BrakeTrigger::OnTriggerEnter(Collider* other) {
    if (FinishTrigger::IsBrakeCourse() && !FinishTrigger::PlayerReplaying() && FinishTrigger::IsCarBody(other))
        Delegates::PingPongBrake.Raise(true);
}
