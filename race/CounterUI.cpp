/*
 * Runs the start countdown as a coroutine that steps through the lights, starts the race through
 * the level manager and then hides its own window. The step counter and the started flag are reset
 * when a new count begins, so a window shown again counts from the beginning.
 */
#include "race/CounterUI.h"

#include "engine/core/Log.h"
#include "foundation/AudioController.h"
#include "foundation/Yielders.h"
#include "race/LevelManager.h"

namespace {
constexpr float kFirstLight = 1.5f;   // s after the window shows
constexpr float kLightStep = 0.75f;   // s between lights
constexpr float kGoShown = 0.6f;      // s the window stays after the start
constexpr int kCountLights = 3;
}  // namespace

void CounterUI::TurnLights(bool on) {
    for (auto& l : lights)
        if (l) l->SetActive(on);
}

void CounterUI::Light(int index, bool on) {
    // An index past the end or an empty slot is ignored, so the count can ask for light 3 when
    // only three exist.
    if (index >= 0 && index < static_cast<int>(lights.size()) && lights[index]) lights[index]->SetActive(on);
}

void CounterUI::OnEnable() {
    LevelManager* lm = LevelManager::Instance;
    if (lm && lm->levelState == LevelState::Started) {
        TurnLights(false);
        gameObject()->SetActive(false);
        return;
    }
    ok = false;
    counter = 0;
    TurnLights(false);
    if (gameObject()->activeInHierarchy()) {
        if (countDownFunc == "CountDown") StartCoroutine(CountDown());
        else Log::Error("CounterUI: no routine named " + countDownFunc);
    }
}

void CounterUI::Stop() {
    // Ends the count first, so it cannot reach the race start once the window is hidden.
    StopAllCoroutines();
    TurnLights(false);
    gameObject()->SetActive(false);
}

Routine CounterUI::CountDown() {
    co_await Yielders::Get(kFirstLight);
    Light(0, true);
    while (counter < kCountLights) {
        if (AudioController::Instance) AudioController::Instance->TimeCounter(true);
        co_await Yielders::Get(kLightStep);
        // With counter 0, at 2.25 s, light 0 goes off and light 1 on; the last pass, at 3.75 s,
        // swaps light 2 for light 3.
        Light(counter, false);
        ++counter;
        Light(counter, true);
    }
    if (!ok) {
        ok = true;
        if (AudioController* audio = AudioController::Instance) {
            audio->TimeCounter(false);
            audio->Go(true);
        }
        if (LevelManager* lm = LevelManager::Instance) lm->ChangeLevelState(LevelState::Started);
    }
    co_await Yielders::Get(kGoShown);
    TurnLights(false);
    gameObject()->SetActive(false);
}
