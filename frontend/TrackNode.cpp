/*
 * Fills a tile from a track and, on a click, starts a game on the track it remembers. In modes
 * other than arena and training the score label keeps its text.
 */
#include "frontend/TrackNode.h"

#include <optional>

#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "foundation/Custom.h"
#include "foundation/Track.h"
#include "frontend/MenuManager.h"
#include "frontend/MenuPicture.h"
#include "race/GameManager.h"

void TrackNode::Set(const Track& t) {
    // Only the address is kept for OnClick, so the track must outlive the tile.
    track = &t;
    if (title) title->setText(t.trackName);
    if (img) MenuPicture::Apply(img, t.menuAtlas, t.menuSpriteName);
    GameManager* gm = GameManager::Instance;
    if (!gm || !bestScore) return;
    if (gm->isArenaMode())
        bestScore->setText(Custom::ToHit(gm->statics.GetBestDrift(std::nullopt, t.sceneName)));
    else if (gm->isTrainingMode())
        bestScore->setText(Custom::Time2String(gm->statics.GetBestTime(std::nullopt, t.sceneName)));
}

void TrackNode::OnClick() {
    GameManager* gm = GameManager::Instance;
    if (!gm || !track) return;
    // The game is created before the garage is opened.
    gm->CreateNewRegularGame(*track);
    if (MenuManager::Instance) MenuManager::Instance->LoadGarage();
}
