/*
 * Builds one tile per track on the first enable and only refreshes the tiles on later ones, with
 * `trackNodes` being non-empty as the sign that they exist. Both paths ask the current mode which
 * tracks to show and finish by laying out the grid.
 */
#include "frontend/TrackList.h"

#include "engine/core/GameObject.h"
#include "engine/ui/GridLayout.h"
#include "foundation/Custom.h"
#include "foundation/ModeCore.h"
#include "foundation/Track.h"
#include "frontend/TrackNode.h"
#include "race/GameManager.h"

namespace {
// Without a game manager or a current mode no track counts as listed, so every tile is hidden.
bool Listed(const Track* t) {
    const GameManager* gm = GameManager::Instance;
    const ModeCore* core = gm ? gm->currentModeCore() : nullptr;
    return t && core && core->FindTrackInfo(*t);
}
}  // namespace

void TrackList::OnEnable() {
    if (!Created()) CreateTracks();
    else Sort();
}

GridLayout* TrackList::Grid() {
    if (!grid) grid = gameObject()->GetComponentInChildren<GridLayout>(true);
    return grid;
}

// Appends without clearing, so call it only while Created() is false; a second call would double
// the tiles.
void TrackList::CreateTracks() {
    GameManager* gm = GameManager::Instance;
    GridLayout* g = Grid();
    // Leaving early keeps `trackNodes` empty, so the next enable tries again.
    if (!gm || !gm->trackDB() || !g || !trackNodePrefab) return;
    for (Track* t : gm->Tracks()) {
        if (!t) continue;
        GameObject* tile = Custom::CreateObject(trackNodePrefab, g->transform());
        auto* node = tile ? tile->GetComponent<TrackNode>() : nullptr;
        if (!node) continue;
        tile->setName("TrackTile_" + t->sceneName);
        node->Set(*t);
        trackNodes.emplace_back(node);
        // Unlisted tracks get a hidden tile as well, so a later mode change needs only Sort to
        // reveal them.
        tile->SetActive(Listed(t));
    }
    g->Reposition();
}

void TrackList::Sort() {
    GameManager* gm = GameManager::Instance;
    if (!gm || !gm->trackDB()) return;
    const std::vector<Track*>& tracks = gm->Tracks();
    for (size_t i = 0; i < tracks.size() && i < trackNodes.size(); ++i) {
        TrackNode* node = trackNodes[i];
        if (!node) continue;
        const bool listed = Listed(node->track);
        if (listed && tracks[i]) node->Set(*tracks[i]);
        node->gameObject()->SetActive(listed);
    }
    if (GridLayout* g = Grid()) g->Reposition();
}
