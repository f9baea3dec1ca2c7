#include "vehicles/ai/Ghost.h"

void Ghost::SetActive(bool active, int nodeIndex) {}
void Ghost::Clear() {}
void Ghost::Prepare(float speedFactor) {}
void Ghost::ResetRotation() {}
void Ghost::_FixedUpdate() {}
float Ghost::ProgressDistance() const { return {}; }
