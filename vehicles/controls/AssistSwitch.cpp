/*
 * Keeps the active flag, the stored assist option, the widgets and the sound in step. Start takes
 * the flag from the option and poses the widgets silently. A click flips the flag first, because
 * SetState, PlaySound and the store all read it afterwards; a drag that qualifies goes through the
 * same click path.
 */
#include "vehicles/controls/AssistSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/ui/FillAnimation.h"
#include "engine/ui/PositionAnimation.h"
#include "engine/ui/TouchRouter.h"
#include "engine/ui/WidgetTools.h"
#include "race/GameManager.h"

namespace {
constexpr float kSwitchSeconds = 0.1f;
}

void AssistSwitch::Start() {
    if (GameManager::Instance) active = GameManager::Instance->options.assist;
    SetState();
}

void AssistSwitch::SetState() {
    if (SpriteBase* bg = filledBg.get()) FillAnimation::Begin(bg->gameObject(), kSwitchSeconds, active ? 1.0f : 0.0f);
    if (Transform* t = thumb.get())
        PositionAnimation::Begin(t->gameObject(), kSwitchSeconds, {active ? thumbXopen : thumbXclosed, 0, 0});
    dragDelta = Vector3::zero();
}

void AssistSwitch::PlaySound() {
    if (!GameManager::Instance || !GameManager::Instance->options.uiSound || !onClip || !offClip) return;
    WidgetTools::PlaySound(active ? onClip : offClip);
}

void AssistSwitch::OnClick() {
    active = !active;
    SetState();
    PlaySound();
    if (GameManager::Instance) GameManager::Instance->ChangeAssistState(active);
}

void AssistSwitch::OnDragEnd() {
    if (const TouchRouter::PointerState* touch = TouchRouter::activePointer) {
        const Vector2 total = touch->totalDelta;
        const Vector3 d = transform()->rotation() * Vector3{total.x, total.y, 0};
        // A rotated drag of (30, 10) flips the switch; (10, 30) or an exact diagonal does not, and
        // the unchanged state is simply stored below.
        if (d.x != 0 && Math::Abs(d.x) > Math::Abs(d.y)) {
            dragDelta = d;
            sign = d.x > 0 ? 1.0f : -1.0f;
            OnClick();
        }
    }
    if (GameManager::Instance) GameManager::Instance->ChangeAssistState(active);
}
