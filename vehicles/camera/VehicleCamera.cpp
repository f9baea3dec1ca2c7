#include "vehicles/camera/VehicleCamera.h"

void VehicleCamera::DoCameraSettings(PlayerComponent* player) {}
void VehicleCamera::SetCamMode(CamMode mode) {}
CamMode VehicleCamera::ChangeCamera(bool save) { return {}; }
void VehicleCamera::BackCamera(bool isPressed) {}
void VehicleCamera::SetReplayCamPoint(ReplayCameraPoint* point) {}
void VehicleCamera::SetAudioListener(bool demo) {}
void VehicleCamera::GameOver() {}
float VehicleCamera::AngleSigned(Vector3 v1, Vector3 v2, Vector3 n) { return {}; }
void VehicleCamera::FixedUpdate() {}
void VehicleCamera::DoMode() {}
void VehicleCamera::TiltCamera() {}
void VehicleCamera::ResetTiltRotation() {}
void VehicleCamera::ResetCamera() {}
void VehicleCamera::DoFixedCam() {}
void VehicleCamera::DoBackCam() {}
void VehicleCamera::Chase() {}
void VehicleCamera::ArcadeCamera() {}
void VehicleCamera::RallyCamera() {}
void VehicleCamera::DoReplayCam() {}
