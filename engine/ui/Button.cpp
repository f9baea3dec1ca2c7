/*
 * Adds a click list and per-state sprite names to the tinting inherited from ButtonTint.
 */
#include "engine/ui/Button.h"

#include "engine/ui/Sprite.h"

Button* Button::current = nullptr;

void Button::OnClick() {
    // current is shared by all buttons, so a click raised from inside a running list is ignored.
    if (current || !isEnabled()) return;
    current = this;
    BoundCall::Execute(onClick);
    current = nullptr;
}

void Button::OnStateChanged(State s, bool instant) {
    ButtonTint::OnStateChanged(s, instant);
    GameObject* t = target();
    Sprite* sp = t ? t->GetComponent<Sprite>() : nullptr;
    // An empty normalSprite turns swapping off, even when other names are set.
    if (!sp || normalSprite.empty()) return;
    // A state without its own name falls back to normalSprite.
    const std::string& name = s == State::Hover && !hoverSprite.empty()         ? hoverSprite
                              : s == State::Pressed && !pressedSprite.empty()   ? pressedSprite
                              : s == State::Disabled && !disabledSprite.empty() ? disabledSprite
                                                                                : normalSprite;
    sp->setSpriteName(name);
}
