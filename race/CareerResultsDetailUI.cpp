/*
 * Fills the career result labels and switches between the success and failure panels on enabling,
 * then leaves the money to a coroutine that runs at the end of the frame.
 */
#include "race/CareerResultsDetailUI.h"

#include "engine/ui/TextLabel.h"
#include "foundation/CountToValue.h"
#include "race/LevelManager.h"

namespace {
void SetText(const Ref<TextLabel>& label, const std::string& text) {
    if (TextLabel* l = label.get()) l->setText(text);
}
}  // namespace

void CareerResultsDetailUI::OnEnable() {
    LevelManager* lm = LevelManager::Instance;
    if (!lm || !lm->Data) return;
    const GameData& data = *lm->Data;
    const std::string rankText = data.Rank();
    SetText(time, data.GameTime());
    SetText(rank, rankText);
    SetText(hits, data.Drift());
    // Both panels get the rank, though only one is shown.
    SetText(successScore, rankText);
    SetText(failedScore, rankText);
    if (GameObject* o = success.get()) o->SetActive(data.completed);
    if (GameObject* o = failed.get()) o->SetActive(!data.completed);
    // The first showing counts up to LevelMoney(); later ones display data.money at once. Both
    // arguments read isFirst, so it is cleared only afterwards.
    StartCoroutine(Money(isFirst ? lm->LevelMoney() : data.money, isFirst));
    isFirst = false;
}

Routine CareerResultsDetailUI::Money(int amount, bool count) {
    // The counter below this object is enabled after it: it can run its routines at the end
    // of the frame.
    co_await WaitForEndOfFrame{};
    CountToValue* counter = money.get();
    if (!counter) co_return;
    if (count) counter->StartCounting(amount, 1.0f, &CountToValue::Currency);
    else counter->SetValue(amount, &CountToValue::Currency);
}
