#pragma once
#include <string>
#include <vector>

/// What the player sees of the UI, for scripted runs and tests: every visible widget (active,
/// enabled, alpha above zero, inside its panel's clip), and every button drawn only by its
/// children (its collider's rectangle), with its object's name, its kind, its text, whether it
/// takes clicks, and its rectangle in screen pixels.
class UiDump {
public:
    struct Entry {
        std::string name;
        /// "button", "toggle", "slider", "label", "sprite", "texture" or "widget".
        std::string kind;
        /// A label's text; a button's or toggle's first label below it; else empty.
        std::string text;
        /// A button that takes clicks (false when disabled); true for every other kind.
        bool enabled = true;
        /// Screen pixels, origin at the top left as in screenshots; x, y of the top-left corner.
        int x = 0, y = 0, w = 0, h = 0;
    };

    /// The visible widgets now, in hierarchy order.
    static std::vector<Entry> Collect();
    /// The entries as a JSON document: {"screen":{"w","h"},"widgets":[{name,kind,text,enabled,rect:[x,y,w,h]}...]}.
    static std::string ToJson(const std::vector<Entry>& entries);
    /// Writes Collect() as JSON to `path`; false with the reason in `error` when it cannot.
    static bool Write(const std::string& path, std::string& error);
    /// "ui.json", 120 -> "ui_000120.json" (numbered as the screenshots are).
    static std::string NumberedPath(const std::string& pattern, int frame);
};
