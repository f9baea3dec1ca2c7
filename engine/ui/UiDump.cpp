/*
 * Collects the visible UI as flat entries and writes them as JSON. Collect makes two passes:
 * visible widgets first, then buttons that have a hit box but no widget of their own. Both passes
 * measure through SetRect, which turns world corners into a top-left screen rectangle. Write
 * chains Collect and ToJson, then replaces the target file by renaming a finished temporary one.
 */
#include "engine/ui/UiDump.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/HitBox.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextureImage.h"
#include "engine/ui/ToggleControl.h"
#include "engine/ui/Widget.h"

namespace {
// The text of the first active label at or below `go` (a button's caption).
std::string CaptionOf(GameObject* go) {
    // Stops at the first active label even when its text is empty.
    for (TextLabel* l : go->GetComponentsInChildren<TextLabel>())
        if (l->isActiveAndEnabled()) return l->text();
    return {};
}
}  // namespace

namespace {
// Screen rectangle (top-left origin) around world-space corners.
void SetRect(UiDump::Entry& e, const std::array<Vector3, 4>& corners) {
    const float screenH = ScreenRoot::screenSize().y;
    // Starting from infinities lets the first corner set every bound, and taking all corners
    // covers a rotated widget.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Vector3& c : corners) {
        const Vector2 p = ScreenRoot::WorldToScreen(c);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    e.x = static_cast<int>(std::lround(x0));
    // Screen y grows upwards until here, so the top edge is flipped: height 720 and y1 150 give
    // 570.
    e.y = static_cast<int>(std::lround(screenH - y1));
    // Rounded from the exact width, not from the rounded edges: 10.4 to 20.6 gives x 10 and w 10.
    e.w = static_cast<int>(std::lround(x1 - x0));
    e.h = static_cast<int>(std::lround(y1 - y0));
}
}  // namespace

std::vector<UiDump::Entry> UiDump::Collect() {
    std::vector<Entry> out;
    for (Widget* w : GameObject::FindObjectsOfType<Widget>()) {
        if (!w->isActiveAndEnabled() || w->gameObject()->isDestroying() || !w->isVisible()) continue;
        GameObject* go = w->gameObject();
        Entry e;
        e.name = go->name();
        // The first match wins. Button and ToggleControl sit beside the widget on the same object,
        // so they are tested first; otherwise a button's background would be listed as a sprite.
        if (Button* b = go->GetComponent<Button>()) {
            e.kind = "button";
            e.text = CaptionOf(go);
            e.enabled = b->isActiveAndEnabled() && b->isEnabled();
        } else if (go->GetComponent<ToggleControl>()) {
            e.kind = "toggle";
            e.text = CaptionOf(go);
        } else if (dynamic_cast<Slider*>(w)) {
            e.kind = "slider";
        } else if (auto* l = dynamic_cast<TextLabel*>(w)) {
            e.kind = "label";
            e.text = l->text();
        } else if (dynamic_cast<Sprite*>(w)) {
            e.kind = "sprite";
        } else if (dynamic_cast<TextureImage*>(w)) {
            e.kind = "texture";
        } else {
            e.kind = "widget";
        }
        SetRect(e, w->worldCorners());
        out.push_back(std::move(e));
    }
    // Buttons whose object carries only a collider (a tile drawn by its children).
    for (Button* b : GameObject::FindObjectsOfType<Button>()) {
        GameObject* go = b->gameObject();
        HitBox* box = go->GetComponent<HitBox>();
        // Objects with a Widget are left to the first pass, so the two passes never list the same
        // object, and a button whose widget is hidden stays out.
        if (go->GetComponent<Widget>() || !box || !box->isActiveAndEnabled() || go->isDestroying()) continue;
        Panel* panel = Panel::Find(go->transform());
        // There is no widget to ask isVisible, so the panel's alpha decides, with a limit of
        // 0.001.
        if (!panel || panel->finalAlpha() <= 0.001f) continue;
        Entry e;
        e.name = go->name();
        e.kind = "button";
        e.text = CaptionOf(go);
        e.enabled = b->isActiveAndEnabled() && b->isEnabled();
        const Vector3 half = box->size * 0.5f;
        Transform* t = go->transform();
        // Corners are transformed before measuring, so the object's scale and rotation count.
        SetRect(e, {t->TransformPoint(box->center + Vector3{-half.x, -half.y, 0}),
                    t->TransformPoint(box->center + Vector3{-half.x, half.y, 0}),
                    t->TransformPoint(box->center + Vector3{half.x, half.y, 0}),
                    t->TransformPoint(box->center + Vector3{half.x, -half.y, 0})});
        out.push_back(std::move(e));
    }
    return out;
}

std::string UiDump::ToJson(const std::vector<Entry>& entries) {
    nlohmann::ordered_json widgets = nlohmann::ordered_json::array();
    // A braced list of key and value pairs becomes an object, while the four plain numbers of rect
    // become an array.
    for (const Entry& e : entries)
        widgets.push_back({{"name", e.name},
                           {"kind", e.kind},
                           {"text", e.text},
                           {"enabled", e.enabled},
                           {"rect", {e.x, e.y, e.w, e.h}}});
    const Vector2 screen = ScreenRoot::screenSize();
    nlohmann::ordered_json doc = {
        {"screen", {{"w", static_cast<int>(screen.x)}, {"h", static_cast<int>(screen.y)}}},
        {"widgets", std::move(widgets)}};
    // Texts come from content and players; a bad byte must not stop the dump.
    return doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool UiDump::Write(const std::string& path, std::string& error) {
    const std::string text = ToJson(Collect());
    // Kept next to the target so the rename stays within one folder.
    const std::string temp = path + ".tmp";
    {
        // The block closes the stream before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot open " + temp;
            return false;
        }
        out << text;
        // Flushed so that a full disk shows in the check below instead of at close.
        out.flush();
        if (!out) {
            error = "cannot write " + temp;
            return false;
        }
    }
    // Renamed whole, so a reader polling the file never sees half a dump.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        error = "cannot rename " + temp + " to " + path;
        return false;
    }
    return true;
}

std::string UiDump::NumberedPath(const std::string& pattern, int frame) {
    char num[32];
    std::snprintf(num, sizeof num, "_%06d", frame);
    const size_t slash = pattern.find_last_of('/');
    const size_t dot = pattern.find_last_of('.');
    // A dot before the last slash belongs to a folder: "out.d/ui" with 7 gives
    // "out.d/ui_000007.json".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return pattern + num + ".json";
    return pattern.substr(0, dot) + num + pattern.substr(dot);
}
