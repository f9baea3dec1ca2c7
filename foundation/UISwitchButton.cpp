/*
 * Holds an on/off state and shows it with two tweens. A click and a mostly horizontal drag both
 * end in OnClick, which flips the state. SetState then animates towards the new state and
 * PlaySound picks the clip for it.
 */
#include "foundation/UISwitchButton.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/FillAnimation.h"
#include "engine/ui/PositionAnimation.h"
#include "engine/ui/SpriteBase.h"
#include "engine/ui/TouchRouter.h"
#include "engine/ui/WidgetTools.h"
#include "foundation/PlayUISound.h"

namespace {
constexpr float kSlideSeconds = 0.1f;
}

void UISwitchButton::OnClick() {
    active = !active;
    SetState();
    PlaySound();
}

void UISwitchButton::SetState() {
    if (filledBg) FillAnimation::Begin(filledBg->gameObject(), kSlideSeconds, active ? 1.0f : 0.0f);
    if (thumb)
        PositionAnimation::Begin(thumb->gameObject(), kSlideSeconds, {active ? thumbXopen : thumbXclosed, 0, 0});
    // The base OnClick passes here, so an override that needs dragDelta must read it before
    // calling the base; sign keeps its value.
    dragDelta = Vector3::zero();
}

void UISwitchButton::PlaySound() {
    if (!PlayUISound::UISoundOption() || !onClip || !offClip) return;
    WidgetTools::PlaySound(active ? onClip : offClip);
}

void UISwitchButton::OnDragEnd() {
    const TouchRouter::PointerState* touch = TouchRouter::activePointer;
    if (!touch) return;
    const Vector3 d = transform()->rotation() * Vector3(touch->totalDelta.x, touch->totalDelta.y, 0);
    // A drag of (30, 10) flips the switch; (10, 30), (20, 20) and no movement do not.
    if (d.x == 0.0f || std::fabs(d.x) <= std::fabs(d.y)) return;
    dragDelta = d;
    sign = Math::Sign(d.x);
    // Virtual, so a derived switch applies its option for drags as well.
    OnClick();
}
