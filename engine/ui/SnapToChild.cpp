/*
 * Picks the child nearest the view's centre and springs the scroll view until that child sits
 * there. It registers itself with the scroll view while enabled, and that view calls Recenter
 * after a drag; Start does so once for the initial position. Recenter chooses the child, and
 * CenterOn moves to it and remembers it, which the paging test in the next Recenter relies on.
 */
#include "engine/ui/SnapToChild.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Panel.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/ScrollSpring.h"
#include "engine/ui/TouchRouter.h"

ScrollArea* SnapToChild::scrollView() {
    if (!scrollView_) {
        // The search starts at the parent, so a ScrollArea on this same object is not found; a hit
        // is kept for later calls.
        Transform* p = transform()->parent();
        scrollView_ = p ? p->gameObject()->GetComponentInParent<ScrollArea>() : nullptr;
    }
    return scrollView_.get();
}

void SnapToChild::OnEnable() {
    if (ScrollArea* sv = scrollView()) sv->centerOnChild = this;
}

void SnapToChild::OnDisable() {
    if (ScrollArea* sv = scrollView(); sv && sv->centerOnChild.get() == this) sv->centerOnChild = nullptr;
}

void SnapToChild::Start() { Recenter(); }

void SnapToChild::Recenter() {
    ScrollArea* sv = scrollView();
    Panel* panel = sv ? sv->panel() : nullptr;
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
    // Paging applies only if the nearest child is still the centred one; a longer drag has already
    // chosen another.
    if (nextPageThreshold > 0 && TouchRouter::activePointer && kids[best]->gameObject() == centered_.get()) {
        Vector2 total = TouchRouter::activePointer->totalDelta;
        float along = sv->canMoveHorizontally() ? total.x : total.y;
        // Dragging left (or up) brings the next child.
        if (!sv->canMoveHorizontally()) along = -along;
        // With a threshold of 50, a horizontal drag of -60 picks the next child and +60 the
        // previous; the first and last children do not wrap around.
        if (std::fabs(along) > nextPageThreshold) {
            if (along < 0 && best + 1 < kids.size()) ++best;
            else if (along > 0 && best > 0) --best;
        }
    }
    CenterOn(kids[best]);
}

void SnapToChild::CenterOn(Transform* target) {
    ScrollArea* sv = scrollView();
    Panel* panel = sv ? sv->panel() : nullptr;
    if (!panel || !target) return;
    Transform* pt = panel->transform();
    std::array<Vector3, 4> c = panel->worldCorners();
    Vector3 centre = (c[0] + c[2]) * 0.5f;
    Vector3 offset = pt->InverseTransformPoint(target->position()) - pt->InverseTransformPoint(centre);
    if (!sv->canMoveHorizontally()) offset.x = 0;
    if (!sv->canMoveVertically()) offset.y = 0;
    offset.z = 0;
    // Leftover momentum would let LateUpdate push the content away from the spring's target.
    sv->setCurrentMomentum({});
    ScrollSpring* sp = ScrollSpring::Begin(panel->gameObject(), pt->localPosition() - offset, springStrength);
    // Assigned after Begin, which clears the callback.
    sp->onFinished = onFinished;
    centered_ = target->gameObject();
    // Raised as soon as the child is chosen, before the spring has brought it to the centre.
    onCenter.Raise(target->gameObject());
}
