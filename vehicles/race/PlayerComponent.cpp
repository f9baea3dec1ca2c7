#include "vehicles/race/PlayerComponent.h"

#include "vehicles/car/VehicleController.h"

void PlayerComponent::Initialize() {}
void PlayerComponent::ClearVehicleVelocity() {}
void PlayerComponent::PrepareLicenseReplayData() {}
void PlayerComponent::SetDoppler(bool demo) {}
void PlayerComponent::SetStyle(const std::string& currentStyleId) {}
void PlayerComponent::LockInputs(bool slowDownFast) {}
void PlayerComponent::UnlockInputs() {}
bool PlayerComponent::ReplayDataRecorded() const { return {}; }
void PlayerComponent::ChandeDrivingAssistState(bool state) {
    if (VehicleController* c = controller.get()) c->SetDrivingAssistState(state);
}
void PlayerComponent::_Update() {}
void PlayerComponent::Clear() {}
void PlayerComponent::SetActive(bool active, int nodeIndex) {}
void PlayerComponent::Reposition() {}
void PlayerComponent::_FixedUpdate() {}
void PlayerComponent::Reset() {}
