/*
 * Keeps the list of enabled panels and runs the pass that turns their widgets into draw data.
 * UpdateAll and LayoutAll both begin with PrepareAll, which sorts the panels, lets widgets move to
 * their current panel and applies the panels' own anchors. Fill then takes each panel's widgets in
 * depth order and tests them against the world clip rectangle from UpdateClip; without a draw list
 * it only applies anchors. Depth changes and new widgets merely raise a sort flag, so the sorting
 * happens once in the next pass.
 */
#include "engine/ui/Panel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/LayoutMath.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetSystem.h"

namespace {
// Never destroyed: scene objects may still disable during static destruction.
std::vector<Panel*>& panels_ = *new std::vector<Panel*>();
}  // namespace

const std::vector<Panel*>& Panel::list() { return panels_; }
bool Panel::panelSortNeeded_ = true;

void Panel::setAlpha(float a) {
    // Clamped before the comparison, so setting 1.5 on an opaque panel changes nothing and leaves
    // the cached final alphas valid.
    a = a < 0 ? 0 : (a > 1 ? 1 : a);
    if (a == alpha_) return;
    alpha_ = a;
    AlphaChanged();
}

void Panel::setDepth(int d) {
    if (d == depth_) return;
    depth_ = d;
    panelSortNeeded_ = true;
}

void Panel::setClipOffset(Vector2 o) {
    if (o == clipOffset_) return;
    clipOffset_ = o;
    // Runs after the offset is stored, so a listener reads the new region.
    if (onClipMove) onClipMove(this);
}

Vector4 Panel::finalClipRegion() const {
    return {baseClipRegion_.x + clipOffset_.x, baseClipRegion_.y + clipOffset_.y, baseClipRegion_.z,
            baseClipRegion_.w};
}

Vector2 Panel::GetViewSize() const {
    if (clipping != Clipping::None) return {baseClipRegion_.z, baseClipRegion_.w};
    return ScreenRoot::virtualSize();
}

std::array<Vector3, 4> Panel::worldCorners() const {
    if (clipping == Clipping::None) return ScreenRoot::ScreenWorldCorners();
    Vector4 r = finalClipRegion();
    // The region is stored as centre and size: centre 10 with width 300 spans -140 to 160.
    float x0 = r.x - r.z * 0.5f, x1 = r.x + r.z * 0.5f, y0 = r.y - r.w * 0.5f, y1 = r.y + r.w * 0.5f;
    const Matrix4x4& m = transform()->localToWorldMatrix();
    return {m.MultiplyPoint3x4({x0, y0, 0}), m.MultiplyPoint3x4({x0, y1, 0}), m.MultiplyPoint3x4({x1, y1, 0}),
            m.MultiplyPoint3x4({x1, y0, 0})};
}

// Walks from this panel to the root and intersects the regions of the clipping panels it meets: 0
// to 100 and 50 to 200 leave 50 to 100. Each region enters as the axis-aligned box of its world
// corners, so a rotated panel clips to its bounding box.
void Panel::UpdateClip() {
    worldClipped_ = false;
    for (Transform* t = transform(); t; t = t->parent()) {
        Panel* p = t->gameObject()->GetComponent<Panel>();
        // ConstrainOnly panels are passed over here, since hasClipping() is true for SoftClip
        // alone.
        if (!p || !p->hasClipping() || !p->isActiveAndEnabled()) continue;
        std::array<Vector3, 4> c = p->worldCorners();
        Vector4 r{c[0].x, c[0].y, c[0].x, c[0].y};
        for (Vector3 v : c) {
            r.x = std::min(r.x, v.x);
            r.y = std::min(r.y, v.y);
            r.z = std::max(r.z, v.x);
            r.w = std::max(r.w, v.y);
        }
        if (!worldClipped_) {
            worldClip_ = r;
            worldClipped_ = true;
        } else {
            worldClip_ = {std::max(worldClip_.x, r.x), std::max(worldClip_.y, r.y), std::min(worldClip_.z, r.z),
                          std::min(worldClip_.w, r.w)};
        }
    }
}

bool Panel::IsVisible(Widget* w) {
    if (!w) return false;
    // The stored rectangle dates from the last UpdateClip, so a query between passes refreshes it
    // first.
    UpdateClip();
    return InsideClip(w);
}

bool Panel::InsideClip(Widget* w) const {
    if (!worldClipped_) return true;
    std::array<Vector3, 4> c = w->worldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (Vector3 v : c) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    // Compares bounding boxes strictly: a widget that merely touches the clip edge is outside,
    // whereas the point test below includes the edge.
    return x1 > worldClip_.x && x0 < worldClip_.z && y1 > worldClip_.y && y0 < worldClip_.w;
}

bool Panel::IsVisible(Vector3 p) {
    UpdateClip();
    if (!worldClipped_) return true;
    return p.x >= worldClip_.x && p.x <= worldClip_.z && p.y >= worldClip_.y && p.y <= worldClip_.w;
}

Vector3 Panel::CalculateConstrainOffset(Vector2 min, Vector2 max) const {
    Vector4 r = finalClipRegion();
    Vector2 half{r.z * 0.5f, r.w * 0.5f};
    // Soft edges shrink the usable area: width 300 around 0 with softness 4 leaves -146 to 146.
    Vector2 soft = clipping == Clipping::SoftClip ? clipSoftness : Vector2{};
    Vector2 areaMin{r.x - half.x + soft.x, r.y - half.y + soft.y};
    Vector2 areaMax{r.x + half.x - soft.x, r.y + half.y - soft.y};
    // When the soft edges use up more than the whole region, the area collapses to its centre, so
    // ConstrainRect never gets a minimum above its maximum.
    if (areaMax.x < areaMin.x) areaMin.x = areaMax.x = r.x;
    if (areaMax.y < areaMin.y) areaMin.y = areaMax.y = r.y;
    Vector2 o = LayoutMath::ConstrainRect(min, max, areaMin, areaMax);
    return {o.x, o.y, 0};
}

Panel* Panel::Find(Transform* t) {
    for (; t; t = t->parent())
        if (Panel* p = t->gameObject()->GetComponent<Panel>(); p && p->isActiveAndEnabled()) return p;
    return nullptr;
}

void Panel::AddWidget(Widget* w) {
    widgets_.push_back(w);
    sortNeeded_ = true;
}

void Panel::RemoveWidget(Widget* w) { std::erase(widgets_, w); }

void Panel::OnEnable() {
    WidgetSystem::EnsureInstalled();
    LayoutRect::OnEnable();
    panels_.push_back(this);
    panelSortNeeded_ = true;
    // Widgets below that belonged to a panel further up now belong here.
    for (Widget* w : GetComponentsInChildren<Widget>()) w->InvalidatePanel();
}

void Panel::OnDisable() {
    std::erase(panels_, this);
    // Iterates over a copy, so the loop stays valid even if detaching a widget edits widgets_.
    std::vector<Widget*> mine = widgets_;
    for (Widget* w : mine) w->SetPanel(nullptr);
    widgets_.clear();
    // Invalidated only after every widget is detached and the list is empty, so no widget looks
    // for a new panel halfway through.
    for (Widget* w : mine) w->InvalidatePanel();
}

void Panel::Fill(DrawList* out, int frame) {
    // The stable sort keeps widgets of equal depth in their existing order, so they do not swap
    // places from frame to frame.
    if (sortNeeded_) {
        std::stable_sort(widgets_.begin(), widgets_.end(),
                         [](const Widget* a, const Widget* b) { return a->depth() < b->depth(); });
        sortNeeded_ = false;
    }
    UpdateClip();
    Vector4 clip = worldClip_;
    Vector2 soft = clipSoftness;
    // Snapshot: an anchor update may re-home a widget.
    for (size_t i = 0; i < widgets_.size(); ++i) {
        Widget* w = widgets_[i];
        // Layout-only pass: anchors are applied, but no geometry is built and nothing is culled.
        if (!out) {
            w->UpdateAnchorsIfNeeded(frame);
            continue;
        }
        // Comes before the clip test, so a clipped widget is still updated and only its drawing is
        // skipped.
        if (!w->UpdateGeometry(frame)) continue;
        if (!InsideClip(w)) continue;
        out->Append(w->worldGeometry(), w->mainTexture(), worldClipped_, clip, soft, depth_);
    }
}

int Panel::PrepareAll() {
    const int frame = Time::frameCount();
    if (panelSortNeeded_) {
        std::stable_sort(panels_.begin(), panels_.end(),
                         [](const Panel* a, const Panel* b) { return a->depth_ < b->depth_; });
        panelSortNeeded_ = false;
    }
    // Widgets whose panel changed since they were enabled (reparenting) move over first.
    std::vector<Panel*> panels = panels_;
    // Both lists are copied because panel() can move a widget from one panel's list to another's
    // during the loop.
    for (Panel* p : panels) {
        std::vector<Widget*> ws = p->widgets_;
        for (Widget* w : ws) w->panel();
    }
    // Every panel is placed before any Fill, because clip rectangles depend on the position of
    // this panel and those above it.
    for (Panel* p : panels_) p->UpdateAnchorsIfNeeded(frame);
    return frame;
}

void Panel::UpdateAll(DrawList& out) {
    out.Clear();
    const int frame = PrepareAll();
    for (Panel* p : panels_) p->Fill(&out, frame);
}

void Panel::LayoutAll() {
    const int frame = PrepareAll();
    for (Panel* p : panels_) p->Fill(nullptr, frame);
}
