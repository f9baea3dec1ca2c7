#include "engine/platform/FullScreenPause.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace {

struct PauseState {
    int depth = 0;
    float savedScale = 1;
    int holdHook = 0;
    int shutdownHook = 0;
};

PauseState& S() {
    static PauseState s;
    return s;
}

// Game code may set the time scale while the screen is up (a callback delivered under the ad);
// keep the clock stopped and remember that wish for the end of the pause. Runs at the end of
// each frame, after the frame's game code, so the next frame's delta time is still 0.
void Hold() {
    PauseState& s = S();
    if (s.depth > 0 && Time::timeScale() != 0) {
        s.savedScale = Time::timeScale();
        Time::setTimeScale(0);
    }
}

void Unhook() {
    PauseState& s = S();
    if (s.holdHook) Engine::Get().RemoveHook(s.holdHook);
    if (s.shutdownHook) Engine::Get().RemoveHook(s.shutdownHook);
    s.holdHook = s.shutdownHook = 0;
}

}  // namespace

void FullScreenPause::Begin() {
    PauseState& s = S();
    if (s.depth++ > 0) return;
    s.savedScale = Time::timeScale();
    Time::setTimeScale(0);
    s.holdHook = Engine::Get().AddHook(EnginePhase::EndOfFrame, Hold, 1000);
    s.shutdownHook = Engine::Get().AddHook(EnginePhase::Shutdown, [] {
        Unhook();
        S().depth = 0;
    });
    Application::SendPause(true);
}

void FullScreenPause::End() {
    PauseState& s = S();
    if (s.depth == 0) return;
    if (s.depth == 1 && Time::timeScale() != 0) s.savedScale = Time::timeScale();  // set since the last hold
    if (--s.depth > 0) return;
    Unhook();
    Time::setTimeScale(s.savedScale);
    Application::SendPause(false);
}

bool FullScreenPause::active() { return S().depth > 0; }
int FullScreenPause::depth() { return S().depth; }
