#include "vehicles/replay/ObjectRecorder.h"

void ObjectRecorder::StartNewRecording(float interval) {}
void ObjectRecorder::_FixedUpdate() {}
void ObjectRecorder::Stop() {}
void ObjectRecorder::StopAndClear() {}
ReplayData ObjectRecorder::GetReplayData() { return {}; }
