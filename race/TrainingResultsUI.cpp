/*
 * Fills the training result panel from the level's data whenever the panel is enabled. OnEnable
 * starts a coroutine that sets the texts, the replay button and at most one cup right away, then
 * after a pause reveals the record badge with its sound, and last the total money. isFirst carries
 * over between openings, so a later one sets the total without counting.
 */
#include "race/TrainingResultsUI.h"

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
void Show(const Ref<GameObject>& object, bool show) {
    if (GameObject* o = object.get()) o->SetActive(show);
}
}  // namespace

void TrainingResultsUI::OnEnable() { StartCoroutine(Sonuc()); }

Routine TrainingResultsUI::Sonuc() {
    LevelManager* lm = LevelManager::Instance;
    if (!lm || !lm->Data) co_return;
    const GameData& data = *lm->Data;
    Show(replayButton, lm->replayExists);
    Show(hiScore, false);
    Show(gold, false);
    Show(silver, false);
    Show(bronze, false);
    SetText(driftScore, data.Drift());
    SetText(timeScore, data.GameTime());
    SetText(driftMoney, Custom::ToCurrency(data.driftMoney));
    SetText(timeMoney, Custom::ToCurrency(data.cupMoney));
    SetText(scoreLabel, data.ToString());
    // Tested from gold down, so only the best cup shows even if several tests hold.
    if (lm->WonGoldCup()) Show(gold, true);
    else if (lm->WonSilverCup()) Show(silver, true);
    else if (lm->WonBronzeCup()) Show(bronze, true);
    // Both values are copied before the first wait, so the steps after it do not depend on lm or
    // its data still existing.
    const bool record = data.isHiScore;
    const int money = data.money;

    co_await Yielders::Get(1.0f);
    if (record) {
        co_await Yielders::Get(0.5f);
        Show(hiScore, true);
        if (AudioController* audio = AudioController::Instance) audio->HiScore(true);
        co_await Yielders::Get(1.0f);
    }
    if (CountToValue* counter = totalMoney.get()) {
        // An inactive counter cannot run its count: it shows the value instead.
        if (isFirst && counter->gameObject()->activeInHierarchy())
            counter->StartCounting(money, 0.4f, &CountToValue::Currency);
        else
            counter->SetValue(money, &CountToValue::Currency);
    }
    isFirst = false;
}
