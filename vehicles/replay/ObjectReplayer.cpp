#include "vehicles/replay/ObjectReplayer.h"

void ObjectReplayer::Prepare(const ReplayData& m_replayData) {}
void ObjectReplayer::Prepare() {}
void ObjectReplayer::Reposition() {}
void ObjectReplayer::StartPlayback() {}
void ObjectReplayer::Pause() {}
void ObjectReplayer::Abort() {}
void ObjectReplayer::Clear() {}
void ObjectReplayer::_FixedUpdate() {}
void ObjectReplayer::OnEnable() {}
void ObjectReplayer::OnDisable() {}
