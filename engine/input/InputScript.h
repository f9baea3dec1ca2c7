#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

/// A malformed input script: carries the file, the 1-based line and the reason.
class InputScriptError : public std::runtime_error {
public:
    InputScriptError(std::string file, int line, std::string reason);
    const std::string& file() const { return file_; }
    int line() const { return line_; }
    const std::string& reason() const { return reason_; }

private:
    std::string file_;
    int line_;
    std::string reason_;
};

/// A timed list of input events read from a text file, one per line: `TIME ACTION ARGS`, TIME in
/// seconds from the start. Actions: key_down NAME, key_up NAME (SDL key names, may hold spaces),
/// axis NAME VALUE (-1..1), button_down N, button_up N (0..19), touch_down ID X Y,
/// touch_move ID X Y (window pixels from the top-left corner), touch_up ID, tilt X Y Z (g),
/// tap OBJECTNAME, quit. Blank lines and lines starting with '#' are skipped.
class InputScript {
public:
    enum class Action { KeyDown, KeyUp, Axis, ButtonDown, ButtonUp, TouchDown, TouchMove, TouchUp, Tilt, Tap, Quit };
    struct Event {
        double time = 0;
        Action action = Action::Quit;
        std::string name;  // key, axis or object name
        int id = 0;        // button or touch id
        float x = 0, y = 0, z = 0;
        int line = 0;
    };

    /// Reads and parses a script file (a regular file; a line may not hold a NUL byte); throws
    /// InputScriptError naming the file, line and reason.
    static InputScript Load(const std::string& path);
    /// Parses script text; `source` names it in errors.
    static InputScript Parse(std::string_view text, const std::string& source);

    /// Events in time order (lines with equal times keep their file order).
    const std::vector<Event>& events() const { return events_; }
    const std::string& source() const { return source_; }

private:
    std::vector<Event> events_;
    std::string source_;
};
