/*
 * Runs a countdown in two phases from the frame updates: counter first collects the delay, then
 * m_time falls from time to 0 and the level goes to GameOver. OnEnable and Restart rewind both
 * phases, while stopCounter holds m_time at its full value.
 */
#include "race/TryAgainCounter.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/TextLabel.h"
#include "foundation/AudioController.h"
#include "race/LevelManager.h"

void TryAgainCounter::OnEnable() {
    stopCounter = false;
    if (!label) label = gameObject()->GetComponent<TextLabel>();
    counter = 0;
    audioTime = 0;
    m_time = time;
    Show(m_time);
}

void TryAgainCounter::Restart() {
    counter = 0;
    stopCounter = false;
    m_time = time;
}

void TryAgainCounter::Update() {
    if (stopCounter) {
        // counter is kept, so a release after the delay goes straight on with the countdown.
        m_time = time;
        return;
    }
    if (!gameObject()->activeInHierarchy() || !enabled()) return;
    counter += Time::deltaTime();
    if (counter < delay) return;
    if (m_time <= 0) {
        // Nothing chosen in time: the run ends, unless it has left the time-out meanwhile.
        LevelManager* lm = LevelManager::Instance;
        if (lm && lm->levelState == LevelState::Timeout) lm->ChangeLevelState(LevelState::GameOver);
        return;
    }
    m_time -= Time::deltaTime();
    audioTime += Time::deltaTime();
    if (audioTime >= 1) {
        if (AudioController::Instance) AudioController::Instance->TimeCounter(true);
        audioTime = 0;
    }
    // Rounded up: 9.98 s left still reads 10, and 00 appears only once the time is used up.
    Show(std::ceil(m_time));
}

void TryAgainCounter::Show(float seconds) {
    if (!label) return;
    char text[16];
    std::snprintf(text, sizeof text, "%02d", static_cast<int>(seconds));
    label->setText(text);
}
