/*
 * Plays a script into Input by walking its time-ordered events with one cursor, next_, that only
 * moves forward. Install registers a PollInput hook that turns the engine clock into seconds since
 * the hook first ran and passes them to Apply, which hands each due event to ApplyEvent. As the
 * cursor never goes back, no event is applied twice, and a late frame catches up on all it missed,
 * in order.
 */
#include "engine/input/InputScriptSource.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

std::function<bool(const std::string&)> InputScriptSource::tapHandler;

InputScriptSource::InputScriptSource(InputScript script) : script_(std::move(script)) {}

int InputScriptSource::Apply(double seconds) {
    int applied = 0;
    const auto& events = script_.events();
    // The small slack absorbs rounding in the clock difference: an event at 0.3 is still applied
    // by a call at 0.2999999.
    while (next_ < events.size() && events[next_].time <= seconds + 1e-6) {
        ApplyEvent(events[next_++]);
        ++applied;
    }
    return applied;
}

void InputScriptSource::ApplyEvent(const InputScript::Event& e) {
    using A = InputScript::Action;
    // Script pixels count from the top-left corner, as on screen; Input counts from the bottom.
    const Vector2 pixel{e.x, static_cast<float>(Input::screenHeight()) - e.y};
    // The flipped pixel is read only by touch down and move; on a screen 720 high, script y 100
    // becomes 620.
    switch (e.action) {
        case A::KeyDown: Input::SetKey(e.name, true); break;
        case A::KeyUp: Input::SetKey(e.name, false); break;
        case A::Axis: Input::SetAxis(e.name, e.x); break;
        case A::ButtonDown: Input::SetJoystickButton(e.id, true); break;
        case A::ButtonUp: Input::SetJoystickButton(e.id, false); break;
        case A::TouchDown: Input::TouchDown(e.id, pixel); break;
        case A::TouchMove: Input::TouchMove(e.id, pixel); break;
        case A::TouchUp: Input::TouchUp(e.id); break;
        case A::Tilt: Input::SetAcceleration({e.x, e.y, e.z}); break;
        case A::Tap:
            if (!tapHandler) {
                Log::Error(script_.source() + ":" + std::to_string(e.line) + ": tap '" + e.name +
                           "' needs the UI kit, which is not running");
            } else if (!tapHandler(e.name)) {
                Log::Warning(script_.source() + ":" + std::to_string(e.line) + ": no active widget named '" + e.name + "'");
            }
            break;
        case A::Quit: Application::Quit(); break;
    }
}

void InputScriptSource::Install(std::shared_ptr<InputScriptSource> source) {
    Input::Install();
    // Time 0 is the first frame after installing.
    auto start = std::make_shared<double>(-1.0);
    Engine::Get().AddHook(
        EnginePhase::PollInput,
        [source, start] {
            const double now = Engine::Get().clock().Now();
            // The negative start marks that the hook has not run yet, so its first run applies the
            // events at time 0.
            if (*start < 0) *start = now;
            source->Apply(now - *start);
        },
        -50);
}
