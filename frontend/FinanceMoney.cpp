/*
 * Shows the player's money and rolls the label when it changes. Each enable sets the label to the
 * balance directly, and only money events start Roll, which waits, reads the balance again and
 * moves the shown amount to it over the duration. The fields money and score change together, so
 * the next roll starts from the amount on screen.
 */
#include "frontend/FinanceMoney.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/TextLabel.h"
#include "foundation/AudioController.h"
#include "foundation/Custom.h"
#include "foundation/Delegates.h"
#include "foundation/PlayUISound.h"
#include "foundation/Yielders.h"
#include "race/GameManager.h"

namespace {
constexpr float kRollDelay = 0.5f;
}

void FinanceMoney::OnEnable() {
    Instance = this;
    if (!label) label = GetComponent<TextLabel>();
    if (!sound) sound = GetComponent<PlayUISound>();
    // A change missed while the label was disabled appears at once, without a roll or a sound.
    RefreshValue();
    // Without the manager there is no balance to follow.
    if (!GameManager::Instance || subscribed_) return;
    Delegates::OnFinanceChanged.Subscribe(this, &FinanceMoney::OnFinanceChanged);
    subscribed_ = true;
}

void FinanceMoney::OnDisable() {
    if (!subscribed_) return;
    Delegates::OnFinanceChanged.Unsubscribe(this, &FinanceMoney::OnFinanceChanged);
    subscribed_ = false;
}

void FinanceMoney::RefreshValue() {
    totalMoney = GameManager::Instance ? GameManager::Instance->finance.money : 0;
    money = score = totalMoney;
    if (label) label->setText(Custom::ToCurrency(money));
}

void FinanceMoney::UpdateMoney(float delay) {
    // An inactive object starts no roll; its next enable refreshes the value instead.
    if (gameObject()->activeInHierarchy()) StartCoroutine(Roll(delay));
}

void FinanceMoney::OnFinanceChanged(PriceType type) {
    if (type == PriceType::Money) UpdateMoney(kRollDelay);
}

Routine FinanceMoney::Roll(float delay) {
    if (delay > 0) co_await Yielders::Get(delay);
    if (!GameManager::Instance) co_return;
    // Read after the wait, so the roll aims at the balance as it stands now, not as it was when
    // the event came.
    totalMoney = GameManager::Instance->finance.money;
    score = money;
    const int64_t target = totalMoney;
    // Leaving here also skips the sound when the label already shows the balance.
    if (money == target) co_return;
    co_await NextFrame{};
    if (AudioController* audio = AudioController::Instance) audio->Coin(true);
    const float initial = static_cast<float>(score);
    float timer = 0.0f;
    while (timer < duration) {
        // Falling amounts work the same way: from 1000 to 400, 0.125 s of 0.5 s is a quarter of
        // the way and shows 850.
        money = score = static_cast<int64_t>(Math::Lerp(initial, static_cast<float>(target), timer / duration));
        if (label) label->setText(Custom::ToCurrency(money));
        co_await NextFrame{};
        // Time is added after the frame's wait, so the first pass draws the starting amount.
        timer += Time::deltaTime();
    }
    // Ends on the integer itself, since a float holds every whole number exactly only up to
    // 16,777,216.
    money = score = target;
    if (label) label->setText(Custom::ToCurrency(target));
}
