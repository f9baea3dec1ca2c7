/*
 * Resets the scroll position shortly after enabling, then centres the first page. The components
 * and that first child are looked up once and kept for later resets.
 */
#include "foundation/ResetScrollView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/SnapToChild.h"

namespace {
constexpr float kResetDelay = 0.1f;
}

void ResetScrollView::OnEnable() {
    // Enabling again within the delay restarts it: enabled at 0 and 0.05 s, Reset runs once, at
    // 0.15 s.
    CancelInvoke("Reset");
    Invoke("Reset", kResetDelay, &ResetScrollView::Reset);
}

void ResetScrollView::Reset() {
    if (!scrollView_) scrollView_ = GetComponent<ScrollArea>();
    if (scrollView_) scrollView_->ResetPosition();
    if (!center_) center_ = GetComponentInChildren<SnapToChild>(true);
    if (!center_) return;
    Transform* ct = center_->transform();
    if (!firstChild_ && ct->childCount() > 0) firstChild_ = ct->GetChild(0);
    if (firstChild_) center_->CenterOn(firstChild_.get());
}
