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
#include "race/WatchAdGet2x.h"
#include "scenes/UIKit.h"

namespace {
using Kit = UIKit;

// The result panels' rows inside the 1000 x 640 window, between its title and its buttons.
constexpr float kHeadY = 140;
constexpr float kRowY[] = {65, 10, -45};
constexpr float kTotalY = -110;
// Columns: caption, value, coin and money.
constexpr float kCaptionX = -250, kValueX = 60, kCoinX = 200, kMoneyX = 330;
constexpr int kRowSize = 40;
// The double-earnings button on the total row, between the caption and the total.
constexpr float kDoubleX = -10;
constexpr int kDoubleW = 280, kDoubleH = 74;
const char* const kDoubleEarningsButton = "DoubleEarnings";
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

TextLabel* ArenaPanel(const Kit& k, GameObject* window) {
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
    TextLabel* total = Money(k, panel, "TotalMoney", kTotalY, 52);
    ui->totalMoney = Counter(total);
    panel->SetActive(true);
    return total;
}

TextLabel* TrainingPanel(const Kit& k, GameObject* window, GameObject* replayButton) {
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
    TextLabel* total = Money(k, panel, "TotalMoney", kTotalY, 52);
    ui->totalMoney = Counter(total);
    ui->replayButton = replayButton;
    panel->SetActive(true);
    return total;
}

TextLabel* CareerPanel(const Kit& k, GameObject* window) {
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
    TextLabel* total = Money(k, panel, "Money", kTotalY, 52);
    ui->money = Counter(total);
    panel->SetActive(true);
    return total;
}

// The double-earnings offer on the total row of a result panel: a video button labelled with
// twice the race's money between the caption and the total; once the outcome is known the
// total gives way to a counter of the final earnings at the same place.
void DoubleEarnings(const Kit& k, GameObject* panel, TextLabel* total) {
    // The final total carries the total's name: whichever of the two shows is the panel's total.
    GameObject* doubled = Kit::Node("DoubledTotal", panel, kMoneyX, kTotalY, false);
    TextLabel* amount = Kit::Label(total->gameObject()->name(), doubled, "0", 0, 0, 220, 52, 5, kGold);

    Button* b = Named(k.Action("", panel, "button_green", kDoubleX, kTotalY, kDoubleW), kDoubleEarningsButton);
    GameObject* go = b->gameObject();
    auto* sprite = go->GetComponent<Sprite>();
    sprite->SetDimensions(kDoubleW, kDoubleH);
    sprite->ResizeCollider();
    // A play mark and a coin before the doubled amount.
    k.Image("Play", go, "arrow_right", -kDoubleW / 2 + 34, 0, 40, 40, Kit::kDarkText, 4);
    k.Image("Coin", go, "coin", -kDoubleW / 2 + 80, 0, 44, 44, Color::white(), 4);
    TextLabel* label = go->transform()->Find("Label")->gameObject()->GetComponent<TextLabel>();
    label->transform()->setLocalPosition({42, 0, 0});
    label->SetDimensions(kDoubleW - 120, 52);
    label->setFontSize(40);

    auto* offer = go->AddComponent<WatchAdGet2x>();
    offer->eskiTotal = total->gameObject();
    offer->rewardedMoneyParent = doubled;
    offer->rewardedMoney = Counter(amount);
    offer->gameMoney = label;
    b->onClick.emplace_back(offer, &WatchAdGet2x::OnClick);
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
    constexpr float kButtonsY = -205;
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
    TextLabel* total = nullptr;
    if (mode == ModeClass::Arena) total = ArenaPanel(k, window);
    else if (mode == ModeClass::Training) total = TrainingPanel(k, window, replay->gameObject());
    else if (mode != ModeClass::LicenseMode && mode != ModeClass::None) total = CareerPanel(k, window);
    if (total) DoubleEarnings(k, total->transform()->parent()->gameObject(), total);
    lm.gameOverPanel = results;
}
}  // namespace

void ResultsUIBuilder::Build(const UIKit& k, LevelManager& lm, GameObject* root) {
    TimeUpWindow(k, lm, root);
    ResultsWindow(k, lm, root);
}
