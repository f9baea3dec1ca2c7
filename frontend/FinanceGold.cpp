/*
 * Keeps a label in step with the player's gold. Awake shows the balance at once; after that each
 * enable and each gold event starts Roll, a coroutine that reads the balance and moves Gold
 * towards it frame by frame. Gold is always the amount on screen, so a roll starts from what the
 * player sees.
 */
#include "frontend/FinanceGold.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/TextLabel.h"
#include "foundation/Custom.h"
#include "foundation/Delegates.h"
#include "foundation/PlayUISound.h"
#include "foundation/Yielders.h"
#include "race/GameManager.h"

namespace {
constexpr float kRollDelay = 0.1f;
}

void FinanceGold::Awake() {
    Instance = this;
    if (!label) label = GetComponent<TextLabel>();
    if (!sound) sound = GetComponent<PlayUISound>();
    totalGold = GameManager::Instance ? GameManager::Instance->finance.gold : 0;
    Gold = score = totalGold;
    if (label) label->setText(Custom::ToCurrency(Gold));
}

void FinanceGold::OnEnable() {
    // Without the manager there is no balance to follow.
    if (!GameManager::Instance) return;
    if (!subscribed_) {
        Delegates::OnFinanceChanged.Subscribe(this, &FinanceGold::OnFinanceChanged);
        // Records that there is something to undo: an enable without a manager subscribes nothing,
        // and OnDisable then leaves the event alone.
        subscribed_ = true;
    }
    // Catches up, with a roll, on changes made while the label was disabled and heard no events.
    UpdateGold(0.0f);
}

void FinanceGold::OnDisable() {
    if (!subscribed_) return;
    Delegates::OnFinanceChanged.Unsubscribe(this, &FinanceGold::OnFinanceChanged);
    subscribed_ = false;
}

void FinanceGold::UpdateGold(float delay) {
    if (gameObject()->activeInHierarchy()) StartCoroutine(Roll(delay));
}

void FinanceGold::OnFinanceChanged(PriceType type) {
    if (type == PriceType::Gold) UpdateGold(kRollDelay);
}

Routine FinanceGold::Roll(float delay) {
    if (delay > 0) co_await Yielders::Get(delay);
    if (!GameManager::Instance) co_return;
    // Read after the wait, so changes made during the delay are part of this roll.
    totalGold = GameManager::Instance->finance.gold;
    score = Gold;
    const int64_t target = totalGold;
    if (Gold == target) co_return;
    if (PlayUISound* s = sound.get()) s->PlayIfCan();
    const float initial = static_cast<float>(score);
    float timer = 0.0f;
    while (timer < duration) {
        // From 100 to 200 with a duration of 0.5, a timer of 0.25 is half way and shows 150; the
        // cast drops any fraction.
        Gold = score = static_cast<int64_t>(Math::Lerp(initial, static_cast<float>(target), timer / duration));
        if (label) label->setText(Custom::ToCurrency(Gold));
        co_await NextFrame{};
        timer += Time::deltaTime();
    }
    // The loop ends without drawing the full amount, so the exact target is set here; a duration
    // of 0 comes straight to this line.
    Gold = score = target;
    if (label) label->setText(Custom::ToCurrency(target));
}
