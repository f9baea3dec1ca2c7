/*
 * Drives a label with coroutines: one climbs to a target frame by frame, the other shows a value
 * after a short wait. StartCounting and SetValue keep the routine handles, through which Stop and
 * OnDisable end them. Each text passes through Show, and score holds the value that OnEnable
 * paints again.
 */
#include "foundation/CountToValue.h"

#include <limits>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/TextLabel.h"
#include "foundation/AudioController.h"
#include "foundation/Custom.h"
#include "foundation/Yielders.h"

namespace {
void CounterSound(bool on) {
    // Without an AudioController the count runs silently.
    if (AudioController* audio = AudioController::Instance) audio->Counter(on);
}

/// Switches the counter sound off however the count's routine ends: at its end, stopped, or
/// with its object deactivated or destroyed.
struct CounterSoundOff {
    ~CounterSoundOff() { CounterSound(false); }
};
}  // namespace

std::string CountToValue::Currency(int32_t value) { return Custom::ToCurrency(value); }

void CountToValue::Show(int64_t value, const Formatter& formatter) {
    if (!label || !formatter) return;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return;
    label->setText(formatter(static_cast<int32_t>(value)));
}

void CountToValue::StartCounting(int64_t targetValue, float delay, Formatter formatterFunc) {
    // Set before the routine starts, because CountTo reads this member at each step.
    m_formatterFunc = std::move(formatterFunc);
    saydir = StartCoroutine(CountTo(targetValue, delay));
}

void CountToValue::PrepareCounting(int64_t targetValue, Formatter formatterFunc) {
    cachedTragetValue = targetValue;
    m_formatterFunc = formatterFunc;
    cachedFormatterFunc = std::move(formatterFunc);
}

void CountToValue::StartPreparedCounting() { StartCounting(cachedTragetValue, 0.0f, cachedFormatterFunc); }

Routine CountToValue::CountTo(int64_t targetValue, float delay) {
    if (delay > 0) co_await Yielders::Get(delay);
    score = 0;
    // Leaves before the guard exists, so a target of 0 resets score but touches neither label nor
    // sound.
    if (targetValue == 0) co_return;
    CounterSoundOff off;
    const float initial = 0.0f;
    CounterSound(true);
    float timer = 0.0f;
    while (timer < duration) {
        // With target 1000 and duration 1.5, a timer of 0.75 shows 500.
        const float blend = Math::Lerp(initial, static_cast<float>(targetValue), timer / duration);
        const int64_t value = static_cast<int64_t>(blend);
        score = value;
        Show(value, m_formatterFunc);
        co_await NextFrame{};
        timer += Time::deltaTime();
    }
    CounterSound(false);
    // The loop ends short of the target and a float cannot hold 16777217 exactly, so the exact
    // target is set here. A duration of 0 comes straight to this line.
    score = targetValue;
    Show(targetValue, m_formatterFunc);
}

void CountToValue::SetValue(int64_t targetValue, Formatter formatterFunc) {
    if (gameObject()->activeInHierarchy()) setVal_ = StartCoroutine(SetVal(targetValue, std::move(formatterFunc)));
    else Show(targetValue, formatterFunc);
}

Routine CountToValue::SetVal(int64_t targetValue, Formatter formatterFunc) {
    m_formatterFunc = formatterFunc;
    co_await Yielders::Get(0.4f);
    // Uses the routine's own formatter, so a change of m_formatterFunc during the wait has no
    // effect on this text.
    if (gameObject()->activeInHierarchy()) Show(targetValue, formatterFunc);
}

void CountToValue::Stop() {
    if (saydir.isRunning()) StopCoroutine(saydir);
    CounterSound(false);
}

void CountToValue::OnEnable() {
    m_formatterFunc = &CountToValue::Currency;
    // A count stopped halfway reappears at the value it had reached.
    Show(score, m_formatterFunc);
}

void CountToValue::OnDisable() {
    Stop();
    if (setVal_.isRunning()) StopCoroutine(setVal_);
    CounterSound(false);
}
