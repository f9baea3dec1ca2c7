#include "engine/ui/UIToggle.h"

#include <algorithm>

#include "engine/ui/UIWidget.h"

UIToggle* UIToggle::current = nullptr;

namespace {
std::vector<UIToggle*>& gToggles = *new std::vector<UIToggle*>();  // immortal (see UIPanel)
}

void UIToggle::Awake() { value_ = startsActive; }

void UIToggle::Start() {
    // startsActive and the check may have been set after Awake.
    if (!valueSet_) value_ = startsActive;
    if (UIWidget* w = activeSprite.get()) w->setAlpha(value_ ? 1.0f : 0.0f);
}

void UIToggle::OnEnable() { gToggles.push_back(this); }
void UIToggle::OnDisable() { std::erase(gToggles, this); }

void UIToggle::OnClick() {
    if (!isActiveAndEnabled()) return;
    if (group != 0 && value_ && !optionCanBeNone) return;
    setValue(!value_);
}

void UIToggle::setValue(bool v) {
    valueSet_ = true;
    if (v == value_) return;
    if (group != 0 && !v && !optionCanBeNone && !current) {
        // Radio groups keep one member on unless asked otherwise.
        bool otherOn = std::any_of(gToggles.begin(), gToggles.end(),
                                   [this](UIToggle* t) { return t != this && t->group == group && t->value_; });
        if (!otherOn) return;
    }
    value_ = v;
    if (UIWidget* w = activeSprite.get()) w->setAlpha(v ? 1.0f : 0.0f);
    if (v && group != 0) {
        std::vector<UIToggle*> others = gToggles;
        for (UIToggle* t : others)
            if (t != this && t->group == group && t->value_) {
                UIToggle* prev = current;
                current = this;  // lets the other switch off although it is the group's last
                t->setValue(false);
                current = prev;
            }
    }
    UIToggle* prev = current;
    current = this;
    EventDelegate::Execute(onChange);
    current = prev;
}
