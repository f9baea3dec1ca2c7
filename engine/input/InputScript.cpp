/*
 * Turns a text script into a list of timed input events. Load reads the file and passes the text
 * to Parse, which takes one line at a time: it splits it into words, reads the time, looks up the
 * action, checks the arguments and stores an event. The first bad line throws InputScriptError
 * with the source and line number, so a caller gets a complete script or none. The events come
 * back sorted by time, whatever their order in the text.
 */
#include "engine/input/InputScript.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/input/Input.h"

// The base class is initialised first and copies file and reason into the message, so moving them
// into the members afterwards is fine.
InputScriptError::InputScriptError(std::string file, int line, std::string reason)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + reason),
      file_(std::move(file)),
      line_(line),
      reason_(std::move(reason)) {}

namespace {
// Runs of whitespace count as one separator and no empty word is produced; a blank line gives an
// empty vector.
std::vector<std::string> Split(std::string_view s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        size_t j = i;
        while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j]))) ++j;
        if (j > i) out.emplace_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole word must be a number, so "1.5s" fails. from_chars accepts "inf" and "nan", which the
// last test rejects.
bool ParseDouble(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

// "3.5" fails because parsing stops at the point, and a value too large for int fails through ec.
bool ParseInt(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

struct ActionInfo {
    const char* name;
    InputScript::Action action;
};
// Names are compared exactly, so "Quit" is not an action.
constexpr ActionInfo kActions[] = {
    {"key_down", InputScript::Action::KeyDown},       {"key_up", InputScript::Action::KeyUp},
    {"axis", InputScript::Action::Axis},              {"button_down", InputScript::Action::ButtonDown},
    {"button_up", InputScript::Action::ButtonUp},     {"touch_down", InputScript::Action::TouchDown},
    {"touch_move", InputScript::Action::TouchMove},   {"touch_up", InputScript::Action::TouchUp},
    {"tilt", InputScript::Action::Tilt},              {"tap", InputScript::Action::Tap},
    {"quit", InputScript::Action::Quit},
};
}  // namespace

InputScript InputScript::Load(const std::string& path) {
    // A directory opens and reads as nothing: it would run as an empty script.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw InputScriptError(path, 0, "not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputScriptError(path, 0, "cannot open the file");
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path);
}

InputScript InputScript::Parse(std::string_view text, const std::string& source) {
    InputScript script;
    script.source_ = source;
    int lineNo = 0;
    size_t pos = 0;
    // The <= admits empty text and the empty piece after a final newline; the end checks below
    // leave the loop once the last line is handled.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Names are looked up up to the first NUL, so such a line would silently mean something else.
        if (line.find('\0') != std::string_view::npos) throw InputScriptError(source, lineNo, "NUL byte in the line");
        std::vector<std::string> words = Split(line);
        // Split never returns empty words, so words[0][0] is valid once the list is known not to
        // be empty. A # may follow leading spaces.
        if (words.empty() || words[0][0] == '#') {
            if (end == text.size()) break;
            continue;
        }
        // Always throws, and the code after each call relies on it: info, for example, cannot be
        // null past its check.
        auto fail = [&](const std::string& reason) { throw InputScriptError(source, lineNo, reason); };
        Event e;
        e.line = lineNo;
        if (!ParseDouble(words[0], e.time) || e.time < 0) fail("bad time '" + words[0] + "' (seconds, 0 or more)");
        if (words.size() < 2) fail("missing action after the time");
        const ActionInfo* info = nullptr;
        for (const ActionInfo& a : kActions)
            if (words[1] == a.name) info = &a;
        if (!info) fail("unknown action '" + words[1] + "'");
        e.action = info->action;
        // Time and action are not counted, so arguments start at words[2].
        const size_t args = words.size() - 2;
        // Must run before number or integer, which index words without a bounds check.
        auto expect = [&](size_t n, const char* usage) {
            if (args != n) fail(std::string("'") + info->name + "' takes " + usage);
        };
        auto number = [&](size_t i, const char* what) {
            double v = 0;
            if (!ParseDouble(words[i], v)) fail(std::string("bad ") + what + " '" + words[i] + "'");
            return static_cast<float>(v);
        };
        auto integer = [&](size_t i, const char* what) {
            int v = 0;
            if (!ParseInt(words[i], v)) fail(std::string("bad ") + what + " '" + words[i] + "'");
            return v;
        };
        switch (e.action) {
            case Action::KeyDown:
            case Action::KeyUp: {
                if (args == 0) fail(std::string("'") + info->name + "' takes a key name");
                // Key names may contain spaces ("Left Shift"): the rest of the line.
                std::string name = words[2];
                // Joins with single spaces, so several spaces between "Left" and "Shift" still
                // give "Left Shift".
                for (size_t i = 3; i < words.size(); ++i) name += " " + words[i];
                // Checking the name here makes a typo fail while loading instead of pressing a key
                // nobody reads.
                if (SDL_GetKeyFromName(name.c_str()) == SDLK_UNKNOWN) fail("unknown key name '" + name + "'");
                e.name = name;
                break;
            }
            case Action::Axis:
                expect(2, "an axis name and a value");
                e.name = words[2];
                e.x = number(3, "axis value");
                // Out-of-range values are an error here, whereas Input::SetAxis would clamp them.
                if (e.x < -1.0f || e.x > 1.0f) fail("axis value '" + words[3] + "' is outside -1..1");
                break;
            case Action::ButtonDown:
            case Action::ButtonUp:
                expect(1, "a button number");
                e.id = integer(2, "button number");
                if (e.id < 0 || e.id >= Input::kJoystickButtons) fail("button number '" + words[2] + "' is outside 0..19");
                break;
            case Action::TouchDown:
            case Action::TouchMove:
                expect(3, "a touch id and X Y in pixels");
                e.id = integer(2, "touch id");
                // Id 0 is accepted; in Input it is the touch driven by the left mouse button.
                if (e.id < 0) fail("touch id '" + words[2] + "' is negative");
                e.x = number(3, "x");
                e.y = number(4, "y");
                break;
            case Action::TouchUp:
                expect(1, "a touch id");
                e.id = integer(2, "touch id");
                if (e.id < 0) fail("touch id '" + words[2] + "' is negative");
                break;
            case Action::Tilt:
                expect(3, "X Y Z in g");
                e.x = number(2, "x");
                e.y = number(3, "y");
                e.z = number(4, "z");
                break;
            // The object name may contain spaces and is stored without checking that such an
            // object exists.
            case Action::Tap: {
                if (args == 0) fail("'tap' takes an object name");
                std::string name = words[2];
                for (size_t i = 3; i < words.size(); ++i) name += " " + words[i];
                e.name = name;
                break;
            }
            case Action::Quit: expect(0, "no arguments"); break;
        }
        script.events_.push_back(std::move(e));
        if (end == text.size()) break;
    }
    // The sort is stable, so events with equal times keep their written order: a key_down and
    // key_up both at 1.0 stay in that sequence.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    return script;
}
