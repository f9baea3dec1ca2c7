/*
 * Runs a button's click list while the button is enabled, and swaps its target's sprite along with
 * the tint.
 */
#include "engine/ui/UIButton.h"

#include "engine/ui/UISprite.h"

UIButton* UIButton::current = nullptr;

void UIButton::OnClick() {
    // current is shared by all buttons, so a click raised from inside a running list is ignored.
    if (current || !isEnabled()) return;
    current = this;
    EventDelegate::Execute(onClick);
    current = nullptr;
}

void UIButton::OnStateChanged(State s, bool instant) {
    UIButtonColor::OnStateChanged(s, instant);
    GameObject* t = target();
    UISprite* sp = t ? t->GetComponent<UISprite>() : nullptr;
    // An empty normalSprite turns swapping off, even if other states have names.
    if (!sp || normalSprite.empty()) return;
    const std::string& name = s == State::Hover && !hoverSprite.empty()         ? hoverSprite
                              : s == State::Pressed && !pressedSprite.empty()   ? pressedSprite
                              : s == State::Disabled && !disabledSprite.empty() ? disabledSprite
                                                                                : normalSprite;
    sp->setSpriteName(name);
}
