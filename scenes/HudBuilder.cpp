#include "scenes/HudBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "foundation/MenuTree.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "race/DriftPanelUI.h"
#include "race/HUDText.h"
#include "scenes/UIKit.h"

namespace {
using Kit = UIKit;
constexpr int kEdgeX = UIKit::kEdgeX;
constexpr int kTopY = UIKit::kTopY;
void BuildHud(const Kit& k, LevelManager& lm, GameObject* playing) {
    GameObject* hud = Kit::Node("HUD", playing);
    auto* h = hud->AddComponent<HUDText>();
    k.Image("TimeBack", hud, "panel", 0, kTopY - 60, 360, 90, Color{1, 1, 1, 0.8f});
    h->totalTime = Kit::Label("TotalTime", hud, "0:00.000", 0, kTopY - 60, 330, 56);
    k.Image("RankBack", hud, "panel", -kEdgeX + 130, kTopY - 60, 220, 90, Color{1, 1, 1, 0.8f});
    h->rank = Kit::Label("Rank", hud, "1", -kEdgeX + 95, kTopY - 60, 90, 56);
    h->totalRank = Kit::Label("TotalRank", hud, "/1", -kEdgeX + 175, kTopY - 66, 90, 40);
    k.Image("DriftBack", hud, "panel", kEdgeX - 150, kTopY - 60, 260, 90, Color{1, 1, 1, 0.8f});
    h->totalDrift = Kit::Label("TotalDrift", hud, "DRIFT 0", kEdgeX - 150, kTopY - 60, 240, 40);
    h->checkpoint = Kit::Label("Checkpoint", hud, "", kEdgeX - 150, kTopY - 140, 240, 40);
    lm.Huds = h;

    auto* drift = Kit::Node("DriftPanel", playing, 0, 300)->AddComponent<DriftPanelUI>();
    drift->currentDriftPoints = Kit::Label("Points", drift->gameObject(), "", 0, 0, 500, 64, 5, Color{1.0f, 0.43f, 0.12f, 1});
    lm.driftUI = drift;

    GameObject* wrong = Kit::Node("WrongWay", playing, 0, 140, false);
    k.Image("Back", wrong, "button_red", 0, 0, 520, 120);
    Kit::Label("Text", wrong, "WRONG WAY", 0, 0, 480, 64);
    lm.wrongWay = wrong;
}
}  // namespace

void HudBuilder::Build(const UIKit& k, LevelManager& lm, GameObject* playing) { BuildHud(k, lm, playing); }
