#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Widget.h"

/// Lays its children out in cells of cellWidth x cellHeight, in rows (Horizontal) or columns
/// (Vertical), maxPerLine per line (0: one line). Inactive children (with hideInactive) and
/// children being destroyed take no cell.
class GridLayout : public Behaviour {
public:
    enum class Arrangement { Horizontal, Vertical };
    enum class Sorting { None, Alphabetic, Horizontal, Vertical, Custom };

    Arrangement arrangement = Arrangement::Horizontal;
    Sorting sorting = Sorting::None;
    /// Where the laid-out block sits relative to the grid's origin.
    Widget::Pivot pivot = Widget::Pivot::TopLeft;
    int maxPerLine = 0;
    float cellWidth = 200.0f;
    float cellHeight = 200.0f;
    /// Children spring to their cells instead of jumping.
    bool animateSmoothly = false;
    bool hideInactive = true;
    /// Reposition at the next update.
    bool repositionNow = false;
    /// Called after every reposition.
    std::function<void()> onReposition;
    /// Order for Sorting::Custom.
    std::function<bool(Transform*, Transform*)> onCustomSort;

    /// Children that take a cell, in layout order.
    std::vector<Transform*> GetChildList();
    /// Places the children now.
    void Reposition();

protected:
    void Start() override;
    void Update() override;
};
