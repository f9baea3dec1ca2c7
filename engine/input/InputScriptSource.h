#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/input/InputScript.h"

/// Replays an InputScript into Input: each frame, every event whose time has come (seconds
/// since the source started, on the engine's real-time clock) is applied in order.
class InputScriptSource {
public:
    /// Resolves `tap OBJECTNAME` to a press and release of that widget; set by the widget kit.
    /// Returns false when no active widget has that name.
    static std::function<bool(const std::string& objectName)> tapHandler;

    explicit InputScriptSource(InputScript script);

    /// Applies the events due at `seconds` since the start; returns how many were applied.
    int Apply(double seconds);
    bool finished() const { return next_ >= script_.events().size(); }
    const InputScript& script() const { return script_; }

    /// Feeds Input from this source every frame from now on (after Input's own frame start; the
    /// first frame is time 0),
    /// until the engine shuts down. Installs Input too.
    static void Install(std::shared_ptr<InputScriptSource> source);

private:
    void ApplyEvent(const InputScript::Event& e);
    InputScript script_;
    size_t next_ = 0;
};
