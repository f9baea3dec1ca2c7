#include "foundation/CameraSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/Custom.h"

namespace {
// Searches for the bone only when the anchor is not set; logs `missing` (when given) if it stays unset.
void Fill(Ref<Transform>& anchor, Transform* root, const char* bone, const char* missing) {
    if (!anchor) anchor = Custom::SearchHierarchyForBone(root, bone);
    if (!anchor && missing) Log::Info(missing);
}
}  // namespace

void CameraSettings::Init(Transform* root) {
    Fill(frontViewPos, root, "FrontViewPos", nullptr);
    Fill(backViewPos, root, "BackViewPos", "BackViewPos yok");
    Fill(arcadeCamPos, root, "ArcadeCamPos", "arcade follow pos yok");
    Fill(rallyCamPos, root, "RallyCamPos", "rallyCamPos  yok");
    Fill(kasa, root, "Kasa", "Kasa yok");
}
