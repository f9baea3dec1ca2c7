/*
 * Snaps a scroll view to one of this object's children. Recenter() picks the active child nearest
 * to the panel's centre, allowing for remaining momentum and for a page-like swipe, and CenterOn()
 * starts a spring that moves the panel there. centered_ remembers the last choice, which the swipe
 * test compares against.
 */
#include "engine/ui/UICenterOnChild.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/SpringPanel.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"

UIScrollView* UICenterOnChild::scrollView() {
    if (!scrollView_) {
        // The search starts at the parent, so a scroll view on this object itself is not used.
        Transform* p = transform()->parent();
        scrollView_ = p ? p->gameObject()->GetComponentInParent<UIScrollView>() : nullptr;
    }
    return scrollView_.get();
}

void UICenterOnChild::OnEnable() {
    if (UIScrollView* sv = scrollView()) sv->centerOnChild = this;
}

void UICenterOnChild::OnDisable() {
    // Clears the link only if it is still ours; another centering component may have taken it
    // over.
    if (UIScrollView* sv = scrollView(); sv && sv->centerOnChild.get() == this) sv->centerOnChild = nullptr;
}

void UICenterOnChild::Start() { Recenter(); }

void UICenterOnChild::Recenter() {
    UIScrollView* sv = scrollView();
    UIPanel* panel = sv ? sv->panel() : nullptr;
    if (!panel) return;
    std::array<Vector3, 4> c = panel->worldCorners();
    Vector3 centre = (c[0] + c[2]) * 0.5f;
    // Aim where the glide would come to rest.
    Vector3 picking = centre - sv->currentMomentum() * (1.0f / 9.0f);
    picking.z = centre.z;

    std::vector<Transform*> kids;
    for (Transform* t : transform()->children())
        if (t->gameObject()->activeInHierarchy() && !t->gameObject()->isDestroying()) kids.push_back(t);
    if (kids.empty()) return;
    size_t best = 0;
    float bestDist = INFINITY;
    for (size_t i = 0; i < kids.size(); ++i) {
        Vector3 p = kids[i]->position();
        p.z = picking.z;
        float d = (p - picking).sqrMagnitude();
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    // Applies only when the nearest child is the one already centred: with a threshold of 50, a
    // horizontal drag of -80 picks the next child, and +80 the previous. The first and last child
    // are the limits.
    if (nextPageThreshold > 0 && UICamera::currentTouch && kids[best]->gameObject() == centered_.get()) {
        Vector2 total = UICamera::currentTouch->totalDelta;
        float along = sv->canMoveHorizontally() ? total.x : total.y;
        // Dragging left (or up) brings the next child.
        if (!sv->canMoveHorizontally()) along = -along;
        if (std::fabs(along) > nextPageThreshold) {
            if (along < 0 && best + 1 < kids.size()) ++best;
            else if (along > 0 && best > 0) --best;
        }
    }
    CenterOn(kids[best]);
}

void UICenterOnChild::CenterOn(Transform* target) {
    UIScrollView* sv = scrollView();
    UIPanel* panel = sv ? sv->panel() : nullptr;
    if (!panel || !target) return;
    Transform* pt = panel->transform();
    std::array<Vector3, 4> c = panel->worldCorners();
    Vector3 centre = (c[0] + c[2]) * 0.5f;
    // Measured in the panel's own space. A child 300 to the right gives an offset of 300, so the
    // panel's target lies 300 further left.
    Vector3 offset = pt->InverseTransformPoint(target->position()) - pt->InverseTransformPoint(centre);
    if (!sv->canMoveHorizontally()) offset.x = 0;
    if (!sv->canMoveVertically()) offset.y = 0;
    offset.z = 0;
    // Drops the remaining glide so that only the spring moves the panel.
    sv->setCurrentMomentum({});
    SpringPanel* sp = SpringPanel::Begin(panel->gameObject(), pt->localPosition() - offset, springStrength);
    sp->onFinished = onFinished;
    centered_ = target->gameObject();
    onCenter.Raise(target->gameObject());
}
