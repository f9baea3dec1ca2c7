/*
 * Serves engine time from one shared State. The inFixed flag switches deltaTime() and time() to
 * the fixed clock, while the explicitly fixed, unscaled and realtime getters ignore it.
 */
#include "engine/core/Time.h"

Time::State& Time::state() {
    // Built on the first call, so static initialisers elsewhere can already use it.
    static State s;
    return s;
}

float Time::deltaTime() { return state().inFixed ? state().fixedDeltaTime : state().deltaTime; }
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
void Time::setFixedDeltaTime(float dt) {
    // Zero or a negative step is ignored and the previous one stays.
    if (dt > 0.0f) state().fixedDeltaTime = dt;
}
float Time::time() { return static_cast<float>(state().inFixed ? state().fixedTime : state().time); }
float Time::fixedTime() { return static_cast<float>(state().fixedTime); }
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(state().realtime); }
// Subtracts in double before narrowing to keep small differences exact; uses the frame clock even
// inside a fixed step.
float Time::timeSinceLevelLoad() { return static_cast<float>(state().time - state().levelLoadTime); }
float Time::smoothDeltaTime() { return state().smoothDeltaTime; }
int Time::frameCount() { return state().frameCount; }
float Time::timeScale() { return state().timeScale; }
void Time::setTimeScale(float s) { state().timeScale = s < 0.0f ? 0.0f : s; }
int Time::targetFrameRate() { return state().targetFrameRate; }
void Time::setTargetFrameRate(int fps) { state().targetFrameRate = fps; }
bool Time::inFixedTimeStep() { return state().inFixed; }
