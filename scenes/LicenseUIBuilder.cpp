#include "scenes/LicenseUIBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "foundation/MenuTree.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "race/LicenseUIManager.h"
#include "scenes/UIKit.h"

namespace {
using Kit = UIKit;
constexpr int kEdgeX = UIKit::kEdgeX;
constexpr int kTopY = UIKit::kTopY;

// The licence scene's four windows under their manager, which is shown only while one is open.
// The windows carry their titles; the result window's next button moves on to the next course.
void BuildLicenseWindows(const Kit& k, LevelManager& lm, GameObject* root) {
    GameObject* node = Kit::Node("LicenseUI", root);
    auto* ui = node->AddComponent<LicenseUIManager>();
    ui->detailWindow = k.Window("CourseDetailWindow", node, "COURSE", 30);
    ui->resultWindow = k.Window("CourseResultWindow", node, "COURSE OVER", 30);
    k.Action("NEXT", ui->resultWindow->gameObject(), "button_green", 0, -200, *ui, &LicenseUIManager::NextButtonClicked);
    ui->licenseFinishedWindow = k.Window("LicenseFinishedWindow", node, "LICENCE PASSED", 30);
    ui->licenseBonusWindow = k.Window("LicenseBonusWindow", node, "BONUS CAR", 30);
    node->SetActive(false);
    lm.licenseUIManager = ui;
}
}  // namespace

void LicenseUIBuilder::Build(const UIKit& k, LevelManager& lm, GameObject* root) { BuildLicenseWindows(k, lm, root); }
