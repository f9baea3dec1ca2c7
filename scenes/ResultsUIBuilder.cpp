#include "scenes/ResultsUIBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "foundation/MenuTree.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "race/TimeUpWindowUI.h"
#include "race/TryAgainCancelButton.h"
#include "race/TryAgainCounter.h"
#include "scenes/UIKit.h"

namespace {
using Kit = UIKit;
constexpr int kEdgeX = UIKit::kEdgeX;
constexpr int kTopY = UIKit::kTopY;

void BuildWindows(const Kit& k, LevelManager& lm, GameObject* root) {
    MenuTree* timeUp = k.Window("TimeUpWindow", root, "TIME UP", 20);
    GameObject* window = timeUp->gameObject();
    auto* tu = window->AddComponent<TimeUpWindowUI>();
    tu->watchVideoButton = Kit::Label("WatchVideo", window, "Watch a video to continue", 0, 90, 900, 44)->gameObject();
    Button* pay = k.Action("PAY TO CONTINUE", window, "button_green", 0, 90, 460);
    pay->onClick.emplace_back(tu, &TimeUpWindowUI::PurchaseContinue);
    pay->gameObject()->SetActive(false);
    tu->purchaseButton = pay->gameObject();
    // The seconds left to choose; when they run out the run ends.
    tu->counter = Kit::Label("Counter", window, "10", 0, -50, 200, 64)->gameObject()->AddComponent<TryAgainCounter>();
    k.Action("EXIT", window, "button_orange", -330, -200, lm, &LevelManager::ExitButton);
    Button* giveUp = k.Action("GIVE UP", window, "button", 0, -200);
    auto* cancel = giveUp->gameObject()->AddComponent<TryAgainCancelButton>();
    giveUp->onClick.emplace_back(cancel, &TryAgainCancelButton::OnClick);
    k.Action("RETRY", window, "button_green", 330, -200, lm, &LevelManager::ReloadButton);
    lm.timeUpPanel = timeUp;

    MenuTree* results = k.Window("ResultsWindow", root, "RACE OVER", 20);
    k.Action("EXIT", results->gameObject(), "button_orange", -330, -200, lm, &LevelManager::ExitButton);
    k.Action("RETRY", results->gameObject(), "button_green", 0, -200, lm, &LevelManager::ReloadButton);
    k.Action("REPLAY", results->gameObject(), "button", 330, -200, lm, &LevelManager::WatchReplayButton);
    // The next event exists only in a career; a track reload builds the scene again.
    Button* next = k.Action("NEXT", results->gameObject(), "button_green", 0, -60, lm, &LevelManager::CareerNextButton);
    GameManager* gm = GameManager::Instance;
    next->gameObject()->SetActive(gm && gm->isCareerMode());
    lm.gameOverPanel = results;
}
}  // namespace

void ResultsUIBuilder::Build(const UIKit& k, LevelManager& lm, GameObject* root) { BuildWindows(k, lm, root); }
