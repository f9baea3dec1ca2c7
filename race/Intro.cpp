/*
 * Runs the cover's fade so that a new request replaces the one in progress. FadeOut stops the old
 * routine and tween, then starts Calis, whose handle is kept for the next kill.
 */
#include "race/Intro.h"

#include "engine/core/GameObject.h"
#include "engine/core/Timing.h"
#include "engine/ui/AlphaAnimation.h"
#include "engine/ui/Panel.h"

Panel* Intro::panel() {
    if (!m_panel) m_panel = gameObject()->GetComponent<Panel>();
    return m_panel.get();
}

void Intro::OnEnable() {
    if (Panel* p = panel()) p->setAlpha(1);
}

void Intro::FadeOut(float wait, float length) {
    // A surviving routine would deactivate the cover in the middle of the new fade.
    Timing::KillCoroutines(handle_);
    // The previous fade's alpha tween would carry on from where it is: stop it first.
    if (auto* tween = gameObject()->GetComponent<AlphaAnimation>()) tween->Stop();
    if (Panel* p = panel()) p->setAlpha(1);
    handle_ = Timing::RunCoroutine(Calis(wait, length), gameObject());
}

Routine Intro::Calis(float wait, float length) {
    Ref<GameObject> self = gameObject();
    co_await WaitForSeconds{wait};
    // The object may have been destroyed during the wait.
    if (!self) co_return;
    self->SetActive(true);
    AlphaAnimation::Begin(self.get(), length, 0.0f);
    // The extra 0.2 s lets the tween finish before deactivation.
    co_await WaitForSeconds{length + 0.2f};
    if (self) self->SetActive(false);
}
