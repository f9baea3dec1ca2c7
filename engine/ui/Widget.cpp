/*
 * Keeps a rectangle's look and layout, and produces the vertices its panel draws. Work is
 * deferred: setters raise changed_, and UpdateGeometry refills when the panel calls it. Two stored
 * versions are compared with the transform's, worldVersion_ for the vertices and panelVersion_ for
 * the panel search, so an object that stays put does not repeat them needlessly. OnEnable resets
 * both and looks up the panel, and OnDisable leaves it.
 */
#include "engine/ui/Widget.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/HitBox.h"
#include "engine/ui/LayoutMath.h"
#include "engine/ui/Panel.h"
#include "engine/ui/WidgetSystem.h"

void Widget::setColor(Color c) {
    if (c == color_) return;
    if (c.a != color_.a) AlphaChanged();
    color_ = c;
    changed_ = true;
}

void Widget::setAlpha(float a) {
    if (a == color_.a) return;
    AlphaChanged();
    color_.a = a;
    changed_ = true;
}

void Widget::setWidth(int w) { SetDimensions(w, height_); }
void Widget::setHeight(int h) { SetDimensions(width_, h); }

void Widget::SetDimensions(int w, int h) {
    // The smallest side is 2, so 0 x 50 becomes 2 x 50; crossed anchors, which give a negative
    // width, end here too.
    w = w < 2 ? 2 : w;
    h = h < 2 ? 2 : h;
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    changed_ = true;
    if (autoResizeBoxCollider) ResizeCollider();
}

void Widget::setDepth(int d) {
    if (d == depth_) return;
    depth_ = d;
    if (panel_) panel_->SortWidgetsLater();
}

void Widget::setPivot(Pivot p) {
    if (p == pivot_) return;
    pivot_ = p;
    // The size is the same, but the local corners shift, so vertices and collider must follow.
    changed_ = true;
    if (autoResizeBoxCollider) ResizeCollider();
}

Vector2 Widget::pivotOffset() const { return LayoutMath::GetPivotOffset(static_cast<int>(pivot_)); }

Vector4 Widget::drawingDimensions() const {
    Vector2 po = pivotOffset();
    // With pivot offset (0, 1) and 100 x 40 the result is 0, -40, 100, 0: the rectangle hangs
    // below the object.
    float x0 = -po.x * width_;
    float y0 = -po.y * height_;
    return {x0, y0, x0 + width_, y0 + height_};
}

std::array<Vector3, 4> Widget::localCorners() const {
    Vector4 d = drawingDimensions();
    return {Vector3{d.x, d.y, 0}, Vector3{d.x, d.w, 0}, Vector3{d.z, d.w, 0}, Vector3{d.z, d.y, 0}};
}

std::array<Vector3, 4> Widget::worldCorners() const {
    std::array<Vector3, 4> c = localCorners();
    const Matrix4x4& m = transform()->localToWorldMatrix();
    for (Vector3& v : c) v = m.MultiplyPoint3x4(v);
    return c;
}

Panel* Widget::panel() {
    Transform* t = transform();
    if (panelVersion_ != t->version() || !panel_) {
        Panel* found = nullptr;
        // The walk starts at the widget's own object and passes over disabled panels.
        for (Transform* p = t; p; p = p->parent())
            if (Panel* pn = p->gameObject()->GetComponent<Panel>(); pn && pn->isActiveAndEnabled()) {
                found = pn;
                break;
            }
        panelVersion_ = t->version();
        if (found != panel_ && isActiveAndEnabled()) SetPanel(found);
        else if (found != panel_) panel_ = found;
    }
    return panel_;
}

void Widget::SetPanel(Panel* p) {
    if (panel_ == p) return;
    // Leaves the old panel before joining the new, so the widget is not listed by both.
    if (panel_) panel_->RemoveWidget(this);
    panel_ = p;
    if (panel_) panel_->AddWidget(this);
}

bool Widget::isVisible() {
    Panel* p = panel();
    return p && finalAlpha() > 0.001f && p->IsVisible(this);
}

int Widget::raycastDepth() {
    Panel* p = panel();
    return (p ? p->depth() * 1000 : 0) + depth_;
}

void Widget::ResizeCollider() {
    HitBox* c = GetComponent<HitBox>();
    if (!c) return;
    Vector4 d = drawingDimensions();
    // The centre is the rectangle's middle, not the pivot: 0, -40, 100, 0 gives (50, -20). The
    // collider keeps its own z.
    c->center = {(d.x + d.z) * 0.5f, (d.y + d.w) * 0.5f, c->center.z};
    c->size = {d.z - d.x, d.w - d.y, c->size.z};
}

void Widget::OnEnable() {
    WidgetSystem::EnsureInstalled();
    LayoutRect::OnEnable();
    changed_ = true;
    // ~0u stands for no version seen yet, forcing a fresh transform and panel search.
    worldVersion_ = ~0u;
    panelVersion_ = ~0u;
    panel_ = nullptr;
    panel();
    if (autoResizeBoxCollider) ResizeCollider();
}

void Widget::OnDisable() { SetPanel(nullptr); }

void Widget::OnDestroy() { SetPanel(nullptr); }

void Widget::OnAnchor(float left, float bottom, float right, float top) {
    Vector3 pos = transform()->localPosition();
    Vector2 po = pivotOffset();
    int w = width_, h = height_;
    const bool hasL = !std::isnan(left), hasR = !std::isnan(right);
    const bool hasB = !std::isnan(bottom), hasT = !std::isnan(top);
    if (hasL && hasR) {
        w = static_cast<int>(std::lround(right - left));
        pos.x = left + po.x * (right - left);
    } else if (hasL) {
        pos.x = left + po.x * width_;
    } else if (hasR) {
        // Only the right side is anchored: right 110, width 100 and pivot offset 0.25 give x 35.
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

bool Widget::UpdateGeometry(int frame) {
    UpdateAnchorsIfNeeded(frame);
    const float a = finalAlpha();
    if (a != drawAlpha_) {
        // Stored before OnFill, because drawColor() reads drawAlpha_.
        drawAlpha_ = a;
        changed_ = true;
    }
    bool retransform = changed_;
    if (changed_) {
        // Cleared before filling so that SetChanged from inside OnFill lasts until the next
        // update.
        changed_ = false;
        localVerts_.clear();
        // A transparent widget keeps no vertices, so the method returns false.
        if (drawAlpha_ > 0.001f) OnFill(localVerts_);
    }
    Transform* t = transform();
    if (retransform || worldVersion_ != t->version()) {
        worldVersion_ = t->version();
        const Matrix4x4& m = t->localToWorldMatrix();
        worldVerts_.resize(localVerts_.size());
        for (size_t i = 0; i < localVerts_.size(); ++i) {
            worldVerts_[i] = localVerts_[i];
            const Vector2 lp = localVerts_[i].position;
            // Local z is 0 and world z is dropped, as the vertices are flat.
            const Vector3 wp = m.MultiplyPoint3x4({lp.x, lp.y, 0});
            worldVerts_[i].position = {wp.x, wp.y};
        }
    }
    return !worldVerts_.empty();
}
