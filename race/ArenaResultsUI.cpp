/*
 * Fills the result labels from the level manager's race data at each enabling, then reveals the
 * record badge and starts the money count from a timed coroutine.
 */
#include "race/ArenaResultsUI.h"

#include "engine/ui/TextLabel.h"
#include "foundation/AudioController.h"
#include "foundation/CountToValue.h"
#include "foundation/Custom.h"
#include "foundation/Yielders.h"
#include "race/LevelManager.h"

namespace {
void SetText(const Ref<TextLabel>& label, const std::string& text) {
    if (TextLabel* l = label.get()) l->setText(text);
}
}  // namespace

void ArenaResultsUI::OnEnable() { StartCoroutine(Sonuc()); }

Routine ArenaResultsUI::Sonuc() {
    LevelManager* lm = LevelManager::Instance;
    if (!lm || !lm->Data) co_return;
    const GameData& data = *lm->Data;
    // An earlier showing may have left the badge on.
    if (GameObject* badge = hiScore.get()) badge->SetActive(false);
    SetText(driftScore, data.Drift());
    SetText(checkpointScore, data.Checkpoints());
    SetText(driftMoney, Custom::ToCurrency(data.driftMoney));
    SetText(checkpointMoney, Custom::ToCurrency(data.checkpointMoney));
    SetText(scoreLabel, data.ToString());
    // Copied before the first wait, so the steps after it do not rely on the race data still being
    // there.
    const bool record = data.isHiScore;
    const int money = data.money;

    co_await Yielders::Get(1.0f);
    if (record) {
        co_await Yielders::Get(0.5f);
        if (GameObject* badge = hiScore.get()) badge->SetActive(true);
        if (AudioController* audio = AudioController::Instance) audio->HiScore(true);
    }
    // Reached 1 s after enabling, or 1.5 s with a record, so the badge comes before the count.
    CountToValue* counter = totalMoney.get();
    if (counter && counter->gameObject()->activeInHierarchy())
        counter->StartCounting(money, 0.6f, &CountToValue::Currency);
}
