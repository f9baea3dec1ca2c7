/*
 * Holds a widget's size, pivot, colour and depth and turns them into world-space vertices for its
 * panel. Setters that affect the look only record the change and raise changed_; UpdateGeometry
 * later refills the local vertices and transforms them. panel() finds the nearest active panel and
 * caches it against the transform's version, while SetPanel keeps the panel's widget list in step.
 * Visibility and hit order are read through the same cached panel.
 */
#include "engine/ui/UIWidget.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UIMath.h"
#include "engine/ui/UIPanel.h"

void UIWidget::setColor(Color c) {
    if (c == color_) return;
    if (c.a != color_.a) AlphaChanged();
    color_ = c;
    changed_ = true;
}

void UIWidget::setAlpha(float a) {
    if (a == color_.a) return;
    AlphaChanged();
    color_.a = a;
    changed_ = true;
}

void UIWidget::setWidth(int w) { SetDimensions(w, height_); }
void UIWidget::setHeight(int h) { SetDimensions(width_, h); }

void UIWidget::SetDimensions(int w, int h) {
    // Sizes below 2 are raised before the comparison, so asking for 0 twice rebuilds once at most.
    w = w < 2 ? 2 : w;
    h = h < 2 ? 2 : h;
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    changed_ = true;
    if (autoResizeBoxCollider) ResizeCollider();
}

void UIWidget::setDepth(int d) {
    if (d == depth_) return;
    depth_ = d;
    // Depth affects order alone, so the vertices stay valid and changed_ is left as it is.
    if (panel_) panel_->SortWidgetsLater();
}

void UIWidget::setPivot(Pivot p) {
    if (p == pivot_) return;
    pivot_ = p;
    changed_ = true;
    if (autoResizeBoxCollider) ResizeCollider();
}

Vector2 UIWidget::pivotOffset() const { return UIMath::GetPivotOffset(static_cast<int>(pivot_)); }

Vector4 UIWidget::drawingDimensions() const {
    Vector2 po = pivotOffset();
    // A pivot offset of (0.5, 0.5) and a size of 100 x 40 give -50, -20, 50, 20.
    float x0 = -po.x * width_;
    float y0 = -po.y * height_;
    return {x0, y0, x0 + width_, y0 + height_};
}

std::array<Vector3, 4> UIWidget::localCorners() const {
    Vector4 d = drawingDimensions();
    return {Vector3{d.x, d.y, 0}, Vector3{d.x, d.w, 0}, Vector3{d.z, d.w, 0}, Vector3{d.z, d.y, 0}};
}

std::array<Vector3, 4> UIWidget::worldCorners() const {
    std::array<Vector3, 4> c = localCorners();
    const Matrix4x4& m = transform()->localToWorldMatrix();
    for (Vector3& v : c) v = m.MultiplyPoint3x4(v);
    return c;
}

UIPanel* UIWidget::panel() {
    Transform* t = transform();
    // A null panel is not cached: each call searches again until one turns up.
    if (panelVersion_ != t->version() || !panel_) {
        UIPanel* found = nullptr;
        for (Transform* p = t; p; p = p->parent())
            if (UIPanel* pn = p->gameObject()->GetComponent<UIPanel>(); pn && pn->isActiveAndEnabled()) {
                found = pn;
                break;
            }
        panelVersion_ = t->version();
        // An enabled widget joins the panel's list; a disabled one only remembers the pointer.
        if (found != panel_ && isActiveAndEnabled()) SetPanel(found);
        else if (found != panel_) panel_ = found;
    }
    return panel_;
}

void UIWidget::SetPanel(UIPanel* p) {
    if (panel_ == p) return;
    if (panel_) panel_->RemoveWidget(this);
    panel_ = p;
    if (panel_) panel_->AddWidget(this);
}

bool UIWidget::isVisible() {
    UIPanel* p = panel();
    return p && finalAlpha() > 0.001f && p->IsVisible(this);
}

int UIWidget::raycastDepth() {
    UIPanel* p = panel();
    // Panel depth 2 and widget depth 15 give 2015; panels stay apart while widget depths lie in 0
    // to 999.
    return (p ? p->depth() * 1000 : 0) + depth_;
}

void UIWidget::ResizeCollider() {
    UICollider* c = GetComponent<UICollider>();
    if (!c) return;
    Vector4 d = drawingDimensions();
    c->center = {(d.x + d.z) * 0.5f, (d.y + d.w) * 0.5f, c->center.z};
    c->size = {d.z - d.x, d.w - d.y, c->size.z};
}

void UIWidget::OnEnable() {
    UIKit::EnsureInstalled();
    UIRect::OnEnable();
    changed_ = true;
    worldVersion_ = ~0u;
    panelVersion_ = ~0u;
    // Cleared directly, not through SetPanel, so no RemoveWidget call reaches a panel remembered
    // while disabled.
    panel_ = nullptr;
    panel();
    if (autoResizeBoxCollider) ResizeCollider();
}

void UIWidget::OnDisable() { SetPanel(nullptr); }

void UIWidget::OnDestroy() { SetPanel(nullptr); }

void UIWidget::OnAnchor(float left, float bottom, float right, float top) {
    Vector3 pos = transform()->localPosition();
    Vector2 po = pivotOffset();
    int w = width_, h = height_;
    // NaN marks a side without an anchor. Two opposite sides set both size and position: left 10,
    // right 110 and pivot offset 0.5 give width 100 and x 60. One side alone moves the widget and
    // keeps its size.
    const bool hasL = !std::isnan(left), hasR = !std::isnan(right);
    const bool hasB = !std::isnan(bottom), hasT = !std::isnan(top);
    if (hasL && hasR) {
        w = static_cast<int>(std::lround(right - left));
        pos.x = left + po.x * (right - left);
    } else if (hasL) {
        pos.x = left + po.x * width_;
    } else if (hasR) {
        pos.x = right - (1.0f - po.x) * width_;
    }
    if (hasB && hasT) {
        h = static_cast<int>(std::lround(top - bottom));
        pos.y = bottom + po.y * (top - bottom);
    } else if (hasB) {
        pos.y = bottom + po.y * height_;
    } else if (hasT) {
        pos.y = top - (1.0f - po.y) * height_;
    }
    if (pos != transform()->localPosition()) transform()->setLocalPosition(pos);
    SetDimensions(w, h);
}

bool UIWidget::UpdateGeometry(int frame) {
    // Anchors come first, as they can resize the widget and raise changed_.
    UpdateAnchorsIfNeeded(frame);
    const float a = finalAlpha();
    if (a != drawAlpha_) {
        drawAlpha_ = a;
        changed_ = true;
    }
    bool retransform = changed_;
    if (changed_) {
        // Lowered before OnFill, so a change raised during the fill is kept for the next update.
        changed_ = false;
        localVerts_.clear();
        if (drawAlpha_ > 0.001f) OnFill(localVerts_);
    }
    Transform* t = transform();
    // Moving the object alone skips OnFill and only repeats the transform.
    if (retransform || worldVersion_ != t->version()) {
        worldVersion_ = t->version();
        const Matrix4x4& m = t->localToWorldMatrix();
        worldVerts_.resize(localVerts_.size());
        for (size_t i = 0; i < localVerts_.size(); ++i) {
            worldVerts_[i] = localVerts_[i];
            const Vector2 lp = localVerts_[i].position;
            const Vector3 wp = m.MultiplyPoint3x4({lp.x, lp.y, 0});
            worldVerts_[i].position = {wp.x, wp.y};
        }
    }
    return !worldVerts_.empty();
}
