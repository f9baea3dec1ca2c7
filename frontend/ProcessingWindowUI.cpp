/*
 * Turns loading events into fades of one panel. A start event activates the content, fades in and
 * may schedule an automatic hide; an end event fades to zero and deactivates the content when the
 * fade finishes. Both directions share the animation on the panel's object, and every event that
 * finds a panel cancels the pending hide before it starts its own fade.
 */
#include "frontend/ProcessingWindowUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/AlphaAnimation.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextLabel.h"
#include "foundation/Custom.h"
#include "foundation/Delegates.h"

void ProcessingWindowUI::OnEnable() { Delegates::OnSomethingLoading.Subscribe(this, &ProcessingWindowUI::OnSomethingLoading); }

void ProcessingWindowUI::OnDisable() { Delegates::OnSomethingLoading.Unsubscribe(this, &ProcessingWindowUI::OnSomethingLoading); }

void ProcessingWindowUI::OnSomethingLoading(bool isLoading, std::string localizeKey, std::string replacement,
                                            float panelAlpha, bool autoHide, float hideDelay) {
    // Start and end events alike put time back to normal speed, even when no panel is found.
    Time::setTimeScale(1);
    Panel* p = Lookup();
    if (!p) {
        gameObject()->SetActive(false);
        return;
    }
    // A timer from an earlier load would otherwise hide the overlay in the middle of this one.
    CancelInvoke(kAutoHide);
    if (isLoading) {
        if (GameObject* c = content.get()) c->SetActive(true);
        // The same tween fades out: a fade-in must not inherit its end of hiding the content.
        AlphaAnimation::Begin(p->gameObject(), 0.12f, panelAlpha)->onFinished.clear();
        // An empty key keeps the text already in the label.
        if (!localizeKey.empty())
            if (TextLabel* l = label.get()) l->setText(Custom::GetLocalizeStr(localizeKey, replacement));
        if (autoHide) Invoke(kAutoHide, hideDelay, &ProcessingWindowUI::AutoHideProcessWindow);
    } else {
        AlphaAnimation* fade = AlphaAnimation::Begin(p->gameObject(), 0.2f, 0);
        fade->SetOnFinished(BoundCall(this, &ProcessingWindowUI::HideContent));
    }
}

Panel* ProcessingWindowUI::Lookup() {
    if (!lookedUp_) {
        lookedUp_ = true;
        if (panel.empty()) panel = GetComponent<Panel>();
        // The label may sit in the content, which is inactive while the overlay is hidden.
        if (label.empty()) label = GetComponentInChildren<TextLabel>(true);
    }
    return panel.get();
}

void ProcessingWindowUI::AutoHideProcessWindow() {
    if (Panel* p = Lookup()) {
        // The running fade is stopped first, or it could write its own alpha over the zero.
        if (auto* fade = p->GetComponent<AlphaAnimation>()) fade->setEnabled(false);
        p->setAlpha(0);
    }
    HideContent();
}

void ProcessingWindowUI::HideContent() {
    if (GameObject* c = content.get()) c->SetActive(false);
}
