#include "scenes/RewardsUIBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/HitBox.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TouchRouter.h"
#include "foundation/MenuTree.h"
#include "frontend/DailyRewardList.h"
#include "frontend/DailyRewardNode.h"
#include "frontend/FreeCoins.h"
#include "scenes/UIKit.h"

namespace {
using Kit = UIKit;

// The free-coins button under the money bar of the main screen.
constexpr float kFreeCoinsX = 480, kFreeCoinsY = 380;
constexpr int kFreeCoinsW = 300;

// The daily-reward window: a centred panel over the opening screen, the days in a grid of
// four per row (two rows for a week) under the title.
constexpr int kWindowDepth = 60;
constexpr int kWindowW = 1340, kWindowH = 900;
constexpr float kTitleY = 385, kSubtitleY = 325, kGridY = -55;
constexpr int kTileW = 300, kTileH = 330;
constexpr float kCellW = 320, kCellH = 350;
constexpr int kPerRow = 4;
// Tile rows, from the top: the day strip, the picture, the amount or the car, the claim button.
constexpr float kStripY = 130, kPictureY = 42, kAmountY = -36, kBrandY = -22, kModelY = -58, kClaimY = -112;
constexpr int kClaimW = 220, kClaimH = 70;

// Draw order inside the window's panel.
enum Depth { kDim = 0, kBack = 1, kBody = 2, kPlate = 3, kStrip = 4, kPicture = 5, kText = 6, kButton = 7, kLock = 9 };

const Color kDayStrip{0.16f, 0.26f, 0.46f, 1};
const Color kDark = UIKit::kDarkText;
const Color kCoinText{0.62f, 0.42f, 0.02f, 1};
const Color kMuted{0.25f, 0.27f, 0.32f, 1};
const Color kSubtitle{0.75f, 0.82f, 0.92f, 1};

// Dark text on the light plate: no shadow (it blurs dark letters).
TextLabel* PlateLabel(const std::string& name, GameObject* parent, const std::string& text, float x, float y, int w,
                      int size, Color c = kDark) {
    TextLabel* l = Kit::Label(name, parent, text, x, y, w, size, kText, c);
    l->effectStyle = TextLabel::Effect::None;
    return l;
}

void DayTile(const Kit& k, GameObject& root) {
    auto* node = root.AddComponent<DailyRewardNode>();
    k.Image("Body", &root, "panel", 0, 0, kTileW, kTileH, Color::white(), kBody);
    k.Image("Plate", &root, "panel_light", 0, 0, kTileW - 16, kTileH - 16, Color::white(), kPlate);
    k.Image("DayStrip", &root, "white", 0, kStripY, kTileW - 16, 56, kDayStrip, kStrip);
    node->title = Kit::Label("Title", &root, "", 0, kStripY, kTileW - 40, 38, kText + 1);

    GameObject* coinFace = Kit::Node("CoinFace", &root);
    node->coin.self = coinFace;
    node->coin.img = k.Image("Picture", coinFace, "coin", 0, kPictureY, 120, 120, Color::white(), kPicture);
    node->coin.coinAmount = PlateLabel("Amount", coinFace, "", 0, kAmountY, kTileW - 40, 48, kCoinText);

    // The car face draws its own strip over the day's, in the car's colour.
    GameObject* carFace = Kit::Node("CarFace", &root);
    node->car.self = carFace;
    node->car.titleSprite = k.Image("TitleStrip", carFace, "white", 0, kStripY, kTileW - 16, 56, kDayStrip, kStrip + 1);
    node->car.img = k.Image("Picture", carFace, "star", 0, kPictureY + 8, 110, 110, Color::white(), kPicture);
    node->car.brand = PlateLabel("Brand", carFace, "", 0, kBrandY, kTileW - 40, 28, kMuted);
    node->car.model = PlateLabel("Model", carFace, "", 0, kModelY, kTileW - 40, 36);

    Button* claim = k.Action("CLAIM", &root, "button_green", 0, kClaimY, kClaimW);
    GameObject* claimObj = claim->gameObject();
    claimObj->setName(RewardsUIBuilder::kClaimButton);
    auto* claimSprite = claimObj->GetComponent<Sprite>();
    claimSprite->SetDimensions(kClaimW, kClaimH);
    claimSprite->setDepth(kButton);
    claimSprite->ResizeCollider();
    if (Transform* label = claimObj->transform()->Find("Label")) label->gameObject()->GetComponent<TextLabel>()->setDepth(kButton + 1);
    node->claimButton = claim;

    // A locked day is dimmed, with a padlock where the claim button would be.
    GameObject* locked = Kit::Node("Locked", &root);
    k.Image("Shade", locked, "white", 0, 0, kTileW - 16, kTileH - 16, Color{0.05f, 0.06f, 0.1f, 0.35f}, kLock);
    k.Image("Padlock", locked, "lock", 0, kClaimY, 64, 64, Color::white(), kLock + 1);
    node->lockedButton = locked;
}
}  // namespace

void RewardsUIBuilder::BuildMenu(const UIKit& k, GameObject* root, MenuTree* mainMenu) {
    // On the main screen's own panel: the button shows with the main screen only.
    GameObject* parent = mainMenu ? mainMenu->gameObject() : root;
    if (!parent) return;
    Button* b = k.Action("FREE COINS", parent, "button_green", kFreeCoinsX, kFreeCoinsY, kFreeCoinsW);
    GameObject* go = b->gameObject();
    go->setName(kFreeCoinsButton);
    k.Image("Coin", go, "coin", -kFreeCoinsW / 2 + 42, 0, 54, 54, Color::white(), 4);
    if (Transform* label = go->transform()->Find("Label")) {
        label->setLocalPosition({28, 0, 0});
        auto* text = label->gameObject()->GetComponent<TextLabel>();
        text->SetDimensions(kFreeCoinsW - 90, 52);
        text->setFontSize(38);
    }
    auto* freeCoins = go->AddComponent<FreeCoins>();
    b->onClick.emplace_back(freeCoins, &FreeCoins::OnClick);
}

GameObject* RewardsUIBuilder::BuildDailyRewards(const UIKit& k, GameObject* screenRoot) {
    if (!screenRoot) return nullptr;
    // The opening screen has nothing else to touch; the window's claim button needs a router.
    if (!screenRoot->GetComponent<TouchRouter>()) screenRoot->AddComponent<TouchRouter>();
    Panel* p = Kit::PanelNode("DailyRewards", screenRoot, kWindowDepth, false);
    GameObject* window = p->gameObject();
    // The dim catches the touches meant for the screen underneath.
    Sprite* dim = k.Image("Dim", window, "white", 0, 0, 4000, 1200, Color{0, 0, 0, 0.55f}, kDim);
    dim->gameObject()->AddComponent<HitBox>();
    dim->ResizeCollider();
    k.Image("Background", window, "panel", 0, 0, kWindowW, kWindowH, Color{1, 1, 1, 0.97f}, kBack);
    Kit::Label("Title", window, "DAILY REWARDS", 0, kTitleY, 900, 64, kText);
    Kit::Label("Subtitle", window, "Come back every day: the rewards grow", 0, kSubtitleY, 1000, 32, kText, kSubtitle);

    GridLayout* grid = Kit::Node("Grid", window, 0, kGridY)->AddComponent<GridLayout>();
    grid->pivot = Widget::Pivot::Center;
    grid->maxPerLine = kPerRow;
    grid->cellWidth = kCellW;
    grid->cellHeight = kCellH;

    auto* list = window->AddComponent<DailyRewardList>();
    list->grid = grid;
    list->rewardNode = Prefab::Register(kDayTilePrefab, [k](GameObject& root) { DayTile(k, root); });
    return window;
}
