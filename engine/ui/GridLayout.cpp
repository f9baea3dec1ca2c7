/*
 * Arranges child transforms in a grid. GetChildList() filters and sorts the children, then
 * Reposition() computes every cell, shifts the block to suit the pivot, and only then moves the
 * children. It runs at Start() and again from Update() whenever repositionNow is set.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutMath.h"
#include "engine/ui/MoveSpring.h"

std::vector<Transform*> GridLayout::GetChildList() {
    std::vector<Transform*> list;
    for (Transform* t : transform()->children()) {
        GameObject* go = t->gameObject();
        if (go->isDestroying()) continue;
        if (hideInactive && !go->activeSelf()) continue;
        list.push_back(t);
    }
    switch (sorting) {
        case Sorting::Alphabetic:
            // The sort is stable, so children with equal names keep their sibling order; the other
            // modes treat ties the same way.
            std::stable_sort(list.begin(), list.end(), [](Transform* a, Transform* b) { return a->name() < b->name(); });
            break;
        case Sorting::Horizontal:
            std::stable_sort(list.begin(), list.end(),
                             [](Transform* a, Transform* b) { return a->localPosition().x < b->localPosition().x; });
            break;
        case Sorting::Vertical:
            std::stable_sort(list.begin(), list.end(),
                             [](Transform* a, Transform* b) { return a->localPosition().y > b->localPosition().y; });
            break;
        case Sorting::Custom:
            // The comparator must be a strict weak ordering, as std::stable_sort requires. Without
            // one, sibling order stands.
            if (onCustomSort) std::stable_sort(list.begin(), list.end(), onCustomSort);
            break;
        case Sorting::None: break;
    }
    return list;
}

void GridLayout::Reposition() {
    // Cleared first, so a request made by onReposition survives until the next update.
    repositionNow = false;
    std::vector<Transform*> list = GetChildList();
    const int n = static_cast<int>(list.size());
    int x = 0, y = 0, maxX = 0, maxY = 0;
    std::vector<Vector3> cells(list.size());
    for (int i = 0; i < n; ++i) {
        const float z = list[static_cast<size_t>(i)]->localPosition().z;
        // x counts along a line and y counts lines. With 200 by 200 cells and 3 per line, the
        // fourth child has x 0 and y 1: (0, -200) in rows, (200, 0) in columns. Depth is kept.
        cells[static_cast<size_t>(i)] = arrangement == Arrangement::Horizontal
                                            ? Vector3{cellWidth * x, -cellHeight * y, z}
                                            : Vector3{cellWidth * y, -cellHeight * x, z};
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        // With maxPerLine 0 the line never wraps.
        if (++x >= maxPerLine && maxPerLine > 0) {
            x = 0;
            ++y;
        }
    }
    // Shift the block so the pivot (TopLeft: the first cell's centre) sits at the origin.
    if (pivot != Widget::Pivot::TopLeft && n > 0) {
        Vector2 po = LayoutMath::GetPivotOffset(static_cast<int>(pivot));
        // Spans run between cell centres, so three columns of 200 span 400. A pivot offset of 0.5
        // then gives fx 200, and the columns land at -200, 0 and 200.
        const float spanX = (arrangement == Arrangement::Horizontal ? maxX : maxY) * cellWidth;
        const float spanY = (arrangement == Arrangement::Horizontal ? maxY : maxX) * cellHeight;
        const float fx = spanX * po.x;
        // Rows go down from 0 to -spanY, so a top pivot, with po.y 1, needs no vertical shift.
        const float fy = -spanY * (1.0f - po.y);
        for (Vector3& c : cells) {
            c.x -= fx;
            c.y -= fy;
        }
    }
    for (int i = 0; i < n; ++i) {
        Transform* t = list[static_cast<size_t>(i)];
        // Children inactive in the hierarchy are placed at once, even with smoothing on.
        if (animateSmoothly && t->gameObject()->activeInHierarchy()) {
            MoveSpring* sp = MoveSpring::Begin(t->gameObject(), cells[static_cast<size_t>(i)], 15.0f);
            sp->ignoreTimeScale = true;
        } else {
            t->setLocalPosition(cells[static_cast<size_t>(i)]);
        }
    }
    // With smoothing on, this is called when the springs have started, not when the children
    // arrive.
    if (onReposition) onReposition();
}

void GridLayout::Start() { Reposition(); }

void GridLayout::Update() {
    if (repositionNow) Reposition();
}
