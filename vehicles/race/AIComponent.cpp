#include "vehicles/race/AIComponent.h"

void AIComponent::CacheComponents() {}
void AIComponent::ModeSettings() {}
void AIComponent::Destroy() {}
void AIComponent::Clear() {}
void AIComponent::SetActive(bool active, int nodeIndex) {}
void AIComponent::Reposition() {}
void AIComponent::_FixedUpdate() {}
void AIComponent::Reset() {}
