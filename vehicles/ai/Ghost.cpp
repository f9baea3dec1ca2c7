#include "vehicles/ai/Ghost.h"

// Stand-in until the AI driver is built: it keeps its flags and speed factor but does not drive.

void Ghost::SetActive(bool active, int nodeIndex) {
    Active = active;
    startNode = nodeIndex;
}

void Ghost::Clear() { Rank = 0; }

void Ghost::Prepare(float speedFactor_) {
    Rank = 0;
    speedFactor = speedFactor_;
}

void Ghost::ResetRotation() {}
void Ghost::_FixedUpdate() {}
float Ghost::ProgressDistance() const { return 0; }
