/*
 * Folds single results into running figures: a drift adds to the total and may raise the best,
 * while a time may lower the best.
 */
#include "profile/StatNode.h"

void StatNode::SetDrift(float drift) {
    totalDrift += drift;
    if (drift > bestDrift) bestDrift = drift;
}

void StatNode::SetBestTime(float time) {
    if (time == 0) return;
    // A best time of 0 means none yet, so the first non-zero time is taken.
    if (bestTime == 0 || time < bestTime) bestTime = time;
}
