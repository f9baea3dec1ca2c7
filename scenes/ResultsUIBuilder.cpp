#include "scenes/ResultsUIBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "foundation/CountToValue.h"
#include "foundation/MenuTree.h"
#include "race/ArenaResultsUI.h"
#include "race/CareerResultsDetailUI.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "race/TimeUpWindowUI.h"
#include "race/TrainingResultsUI.h"
#include "race/TryAgainCancelButton.h"
#include "race/TryAgainCounter.h"
#include "race/TryAgainPriceUI.h"
#include "scenes/UIKit.h"

namespace {
using Kit = UIKit;

// The result panels' rows inside the 1000 x 640 window, between its title and its buttons.
constexpr float kHeadY = 140;
constexpr float kRowY[] = {65, 10, -45};
constexpr float kTotalY = -105;
// Columns: caption, value, coin and money.
constexpr float kCaptionX = -250, kValueX = 60, kCoinX = 200, kMoneyX = 330;
constexpr int kRowSize = 40;
const Color kCaption{0.75f, 0.82f, 0.92f, 1};
const Color kGold{1.0f, 0.82f, 0.25f, 1};
const Color kGood{0.45f, 0.95f, 0.45f, 1};
const Color kBad{1.0f, 0.4f, 0.35f, 1};

// A button whose object carries a stable name for scripts and dumps.
Button* Named(Button* b, const std::string& name) {
    b->gameObject()->setName(name);
    return b;
}

TextLabel* Caption(GameObject* parent, const std::string& name, const std::string& text, float y) {
    return Kit::Label(name, parent, text, kCaptionX, y, 380, kRowSize, 5, kCaption);
}

TextLabel* Value(GameObject* parent, const std::string& name, float y) {
    return Kit::Label(name, parent, "", kValueX, y, 260, kRowSize);
}

// A coin and an amount at the right of a row.
TextLabel* Money(const Kit& k, GameObject* parent, const std::string& name, float y, int size = kRowSize) {
    k.Image(name + "Coin", parent, "coin", kCoinX, y, size, size, Color::white(), 4);
    return Kit::Label(name, parent, "0", kMoneyX, y, 220, size, 5, kGold);
}

CountToValue* Counter(TextLabel* label) {
    auto* c = label->gameObject()->AddComponent<CountToValue>();
    c->label = label;
    return c;
}

// The new-record badge at the right of the head line, hidden until the panel shows it.
GameObject* RecordBadge(const Kit& k, GameObject* parent) {
    GameObject* badge = Kit::Node("HiScore", parent, 330, kHeadY);
    k.Image("Star", badge, "star", -120, 0, 56, 56, kGold, 4);
    Kit::Label("HiScoreText", badge, "NEW RECORD", 40, 0, 260, 36, 5, kGold);
    badge->SetActive(false);
    return badge;
}

void ArenaPanel(const Kit& k, GameObject* window) {
    GameObject* panel = Kit::Node("ArenaResults", window, 0, 0, false);
    auto* ui = panel->AddComponent<ArenaResultsUI>();
    ui->scoreLabel = Kit::Label("Score", panel, "", 0, kHeadY, 420, 64);
    ui->hiScore = RecordBadge(k, panel);
    Caption(panel, "CheckpointsCaption", "CHECKPOINTS", kRowY[0]);
    ui->checkpointScore = Value(panel, "CheckpointScore", kRowY[0]);
    ui->checkpointMoney = Money(k, panel, "CheckpointMoney", kRowY[0]);
    Caption(panel, "DriftCaption", "DRIFT", kRowY[1]);
    ui->driftScore = Value(panel, "DriftScore", kRowY[1]);
    ui->driftMoney = Money(k, panel, "DriftMoney", kRowY[1]);
    Caption(panel, "TotalCaption", "TOTAL", kTotalY);
    ui->totalMoney = Counter(Money(k, panel, "TotalMoney", kTotalY, 52));
    panel->SetActive(true);
}

void TrainingPanel(const Kit& k, GameObject* window, GameObject* replayButton) {
    GameObject* panel = Kit::Node("TrainingResults", window, 0, 0, false);
    auto* ui = panel->AddComponent<TrainingResultsUI>();
    ui->scoreLabel = Kit::Label("Score", panel, "", 0, kHeadY, 420, 64);
    ui->hiScore = RecordBadge(k, panel);
    // The cup won, left of the time; at most one shows.
    ui->gold = k.Image("CupGold", panel, "cup_gold", -330, kHeadY, 90, 90, Color::white(), 4)->gameObject();
    ui->silver = k.Image("CupSilver", panel, "cup_silver", -330, kHeadY, 90, 90, Color::white(), 4)->gameObject();
    ui->bronze = k.Image("CupBronze", panel, "cup_bronze", -330, kHeadY, 90, 90, Color::white(), 4)->gameObject();
    Caption(panel, "TimeCaption", "TIME", kRowY[0]);
    ui->timeScore = Value(panel, "TimeScore", kRowY[0]);
    ui->timeMoney = Money(k, panel, "TimeMoney", kRowY[0]);
    Caption(panel, "DriftCaption", "DRIFT", kRowY[1]);
    ui->driftScore = Value(panel, "DriftScore", kRowY[1]);
    ui->driftMoney = Money(k, panel, "DriftMoney", kRowY[1]);
    Caption(panel, "TotalCaption", "TOTAL", kTotalY);
    ui->totalMoney = Counter(Money(k, panel, "TotalMoney", kTotalY, 52));
    ui->replayButton = replayButton;
    panel->SetActive(true);
}

void CareerPanel(const Kit& k, GameObject* window) {
    GameObject* panel = Kit::Node("CareerResults", window, 0, 0, false);
    auto* ui = panel->AddComponent<CareerResultsDetailUI>();
    GameObject* success = Kit::Node("Success", panel, 0, kHeadY);
    Kit::Label("Text", success, "RACE WON", -150, 0, 420, 56, 5, kGood);
    ui->successScore = Kit::Label("SuccessScore", success, "", 220, 0, 240, 72, 5, kGood);
    GameObject* failed = Kit::Node("Failed", panel, 0, kHeadY);
    Kit::Label("Text", failed, "RACE LOST", -150, 0, 420, 56, 5, kBad);
    ui->failedScore = Kit::Label("FailedScore", failed, "", 220, 0, 240, 72, 5, kBad);
    ui->success = success;
    ui->failed = failed;
    Caption(panel, "TimeCaption", "TIME", kRowY[0]);
    ui->time = Value(panel, "Time", kRowY[0]);
    Caption(panel, "RankCaption", "RANK", kRowY[1]);
    ui->rank = Value(panel, "Rank", kRowY[1]);
    Caption(panel, "HitsCaption", "DRIFT", kRowY[2]);
    ui->hits = Value(panel, "Hits", kRowY[2]);
    Caption(panel, "MoneyCaption", "EARNED", kTotalY);
    ui->money = Counter(Money(k, panel, "Money", kTotalY, 52));
    panel->SetActive(true);
}

void TimeUpWindow(const Kit& k, LevelManager& lm, GameObject* root) {
    MenuTree* timeUp = k.Window("TimeUpWindow", root, "TIME UP", 20);
    GameObject* window = timeUp->gameObject();
    auto* tu = window->AddComponent<TimeUpWindowUI>();
    // The seconds left to choose; when they run out the run ends.
    tu->counter = Kit::Label("Counter", window, "10", 0, 120, 200, 96, 5, kGold)->gameObject()->AddComponent<TryAgainCounter>();

    Button* video = Named(k.Action("WATCH VIDEO", window, "button_green", 0, -40, 460), "TimeUpWatchVideo");
    video->onClick.emplace_back(tu, &TimeUpWindowUI::WatchVideo);
    tu->watchVideoButton = video->gameObject();

    // The purchase carries its price above it: both show only in purchase mode.
    Button* pay = Named(k.Action("CONTINUE", window, "button_green", 0, -60, 460), "TimeUpPay");
    pay->onClick.emplace_back(tu, &TimeUpWindowUI::PurchaseContinue);
    GameObject* priceRow = Kit::Node("Price", pay->gameObject(), 0, 85);
    auto* price = priceRow->AddComponent<TryAgainPriceUI>();
    price->moneyIcon = k.Image("Coin", priceRow, "coin", -70, 0, 48, 48, Color::white(), 4)->gameObject();
    price->price = Kit::Label("Amount", priceRow, "0", 50, 0, 220, 48, 5, kGold);
    pay->gameObject()->SetActive(false);
    tu->purchaseButton = pay->gameObject();

    k.Action("EXIT", window, "button_orange", -330, -200, lm, &LevelManager::ExitButton);
    Button* giveUp = Named(k.Action("GIVE UP", window, "button", 0, -200), "TimeUpGiveUp");
    auto* cancel = giveUp->gameObject()->AddComponent<TryAgainCancelButton>();
    giveUp->onClick.emplace_back(cancel, &TryAgainCancelButton::OnClick);
    k.Action("RETRY", window, "button_green", 330, -200, lm, &LevelManager::ReloadButton);
    lm.timeUpPanel = timeUp;
}

void ResultsWindow(const Kit& k, LevelManager& lm, GameObject* root) {
    MenuTree* results = k.Window("ResultsWindow", root, "RACE OVER", 20);
    GameObject* window = results->gameObject();
    constexpr float kButtonsY = -200;
    constexpr int kButtonW = 220;
    k.Action("EXIT", window, "button_orange", -360, kButtonsY, lm, &LevelManager::ExitButton, kButtonW);
    k.Action("RETRY", window, "button_green", -120, kButtonsY, lm, &LevelManager::ReloadButton, kButtonW);
    Button* replay = k.Action("REPLAY", window, "button", 120, kButtonsY, lm, &LevelManager::WatchReplayButton, kButtonW);
    // The next event exists only in a career; a track reload builds the scene again.
    Button* next = k.Action("NEXT", window, "button_green", 360, kButtonsY, lm, &LevelManager::CareerNextButton, kButtonW);
    GameManager* gm = GameManager::Instance;
    next->gameObject()->SetActive(gm && gm->isCareerMode());

    // The scene's mode picks the result panel; a licence course has its own windows.
    const ModeClass mode = gm ? gm->currentGameMode() : ModeClass::None;
    if (mode == ModeClass::Arena) ArenaPanel(k, window);
    else if (mode == ModeClass::Training) TrainingPanel(k, window, replay->gameObject());
    else if (mode != ModeClass::LicenseMode && mode != ModeClass::None) CareerPanel(k, window);
    lm.gameOverPanel = results;
}
}  // namespace

void ResultsUIBuilder::Build(const UIKit& k, LevelManager& lm, GameObject* root) {
    TimeUpWindow(k, lm, root);
    ResultsWindow(k, lm, root);
}
