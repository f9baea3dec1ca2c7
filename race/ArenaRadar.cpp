/*
 * Gives the radar camera its own render texture at start, moves the two markers each frame, and
 * undoes the texture links on destruction.
 */
#include "race/ArenaRadar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/TextureImage.h"
#include "race/LevelManager.h"

void ArenaRadar::Start() {
    Camera* cam = gameObject()->GetComponent<Camera>();
    if (!cam) return;
    cam->Render();
    rt_ = std::make_shared<RenderTexture>(kTextureSize, kTextureSize, 0, RenderTextureFormat::ARGB32);
    cam->setTargetTexture(rt_);
    cam_ = cam;
    if (texture) texture->setMainTexture(rt_);
}

void ArenaRadar::Update() {
    LevelManager* lm = LevelManager::Instance;
    if (!lm || !player || !checkpoint || !lm->checkpointObj) return;
    // The player marker takes the car's rotation too, while the checkpoint marker keeps its own.
    if (Transform* car = lm->CarTransform()) player->SetPositionAndRotation(car->position(), car->rotation());
    checkpoint->setPosition(lm->checkpointObj->position());
}

void ArenaRadar::OnDestroy() {
    // Links are cleared only where they still point at this texture, so one assigned later by
    // other code stays.
    if (cam_ && cam_->targetTexture() == rt_) cam_->setTargetTexture(nullptr);
    if (texture && texture->mainTexture() == rt_) texture->setMainTexture(nullptr);
    if (rt_) rt_->Release();
    rt_.reset();
}
