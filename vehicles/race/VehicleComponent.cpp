#include "vehicles/race/VehicleComponent.h"

ModeClass VehicleComponent::GameMode() const { return {}; }
void VehicleComponent::Hide() {}
void VehicleComponent::Reposition() {}
void VehicleComponent::Show() {}
void VehicleComponent::_FixedUpdate() {}
void VehicleComponent::Reset() {}
void VehicleComponent::PrepareReplay() {}
void VehicleComponent::StartReplay() {}
void VehicleComponent::DoReplayRecorderSettings() {}
