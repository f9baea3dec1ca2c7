#pragma once
#include <array>
#include <functional>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector4.h"
#include "engine/ui/LayoutRect.h"

class DrawList;
class Widget;

/// Draws the widgets below it (down to the next panel) in depth order. Its alpha multiplies
/// into every widget; panels draw in order of their depth. A clipping panel shows only what lies
/// inside its clip region, which is fixed to the panel's parent: moving the panel's object
/// scrolls its content while clipOffset moves the other way (what scroll views do).
class Panel : public LayoutRect {
public:
    enum class Clipping { None, SoftClip, ConstrainOnly };

    float alpha() const override { return alpha_; }
    void setAlpha(float a) override;
    int depth() const { return depth_; }
    void setDepth(int d);

    Clipping clipping = Clipping::None;
    /// Soft edge width of the clip region in UI units.
    Vector2 clipSoftness{4, 4};
    /// Clip region in the panel's local space before the offset: centre x, y, width, height.
    Vector4 baseClipRegion() const { return baseClipRegion_; }
    void setBaseClipRegion(Vector4 r) { baseClipRegion_ = r; }
    Vector2 clipOffset() const { return clipOffset_; }
    void setClipOffset(Vector2 o);
    /// Clip region in local space with the offset: centre x, y, width, height.
    Vector4 finalClipRegion() const;
    bool hasClipping() const { return clipping == Clipping::SoftClip; }
    /// Clips or constrains (scroll views need a region).
    bool hasCumulativeClipping() const { return clipping != Clipping::None; }
    /// Size of the visible area in UI units (the clip region, or the screen without one).
    Vector2 GetViewSize() const;
    /// Called whenever clipOffset changes.
    std::function<void(Panel*)> onClipMove;

    std::array<Vector3, 4> worldCorners() const override;
    /// True when any part of the widget lies inside this panel's (and its parents') clip area.
    bool IsVisible(Widget* w);
    /// True when a world point lies inside the clip area (always without clipping).
    bool IsVisible(Vector3 worldPos);
    /// Offset (panel-local) that brings local bounds [min, max] inside the clip area (or over it).
    Vector3 CalculateConstrainOffset(Vector2 min, Vector2 max) const;
    /// Widgets drawn by this panel (unsorted between updates).
    const std::vector<Widget*>& widgets() const { return widgets_; }

    /// Enabled panels.
    static const std::vector<Panel*>& list();
    /// Nearest enabled panel on the object or above it.
    static Panel* Find(Transform* t);
    /// Lays out and fills every widget of every panel, and batches them into `out` in draw order.
    static void UpdateAll(DrawList& out);
    /// Lays out every widget of every panel (anchors, clips, draw order) without building geometry:
    /// for frames that nothing draws. Widgets fill their geometry when next drawn.
    static void LayoutAll();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Widget;
    void AddWidget(Widget* w);
    void RemoveWidget(Widget* w);
    void SortWidgetsLater() { sortNeeded_ = true; }
    /// Computes the world clip rectangle (intersected with the clipping panels above).
    void UpdateClip();
    bool InsideClip(Widget* w) const;
    /// Sorts, clips and lays out the widgets; with `out`, also fills and batches their geometry.
    void Fill(DrawList* out, int frame);
    /// Sorts the panels and lays out the panels themselves; returns the frame number.
    static int PrepareAll();

    float alpha_ = 1.0f;
    int depth_ = 0;
    Vector4 baseClipRegion_{0, 0, 300, 200};
    Vector2 clipOffset_;
    std::vector<Widget*> widgets_;
    bool sortNeeded_ = true;
    bool worldClipped_ = false;
    Vector4 worldClip_;  // min x, min y, max x, max y
    static bool panelSortNeeded_;
};
