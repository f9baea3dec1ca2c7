#include "foundation/BackKey.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

// The claim belongs to the engine run: a shutdown (and so a test's fresh engine, whose frame
// count starts again) forgets it.
void BackKey::Install() {
    if (installed_) return;
    installed_ = true;
    Engine::Get().AddHook(EnginePhase::Shutdown, [] {
        installed_ = false;
        takenFrame_ = -1;
        takenAt_ = 0;
    });
}

bool BackKey::Take() {
    if (!Input::GetKeyDown(kName)) return false;
    Install();
    const int frame = Time::frameCount();
    if (takenFrame_ == frame) return false;
    if (takenFrame_ >= 0 && Time::unscaledTime() - takenAt_ < kRestSeconds) return false;
    takenFrame_ = frame;
    takenAt_ = Time::unscaledTime();
    return true;
}

bool BackKey::TakenThisFrame() { return takenFrame_ == Time::frameCount() && takenFrame_ >= 0; }
