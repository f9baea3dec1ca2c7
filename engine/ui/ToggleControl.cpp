#include "engine/ui/ToggleControl.h"

#include <algorithm>

#include "engine/ui/Widget.h"

ToggleControl* ToggleControl::current = nullptr;

namespace {
std::vector<ToggleControl*>& gToggles = *new std::vector<ToggleControl*>();  // immortal (see Panel)
}

void ToggleControl::Awake() { value_ = startsActive; }

void ToggleControl::Start() {
    // startsActive and the check may have been set after Awake.
    if (!valueSet_) value_ = startsActive;
    if (Widget* w = activeSprite.get()) w->setAlpha(value_ ? 1.0f : 0.0f);
}

void ToggleControl::OnEnable() { gToggles.push_back(this); }
void ToggleControl::OnDisable() { std::erase(gToggles, this); }

void ToggleControl::OnClick() {
    if (!isActiveAndEnabled()) return;
    if (group != 0 && value_ && !optionCanBeNone) return;
    setValue(!value_);
}

void ToggleControl::setValue(bool v) {
    valueSet_ = true;
    if (v == value_) return;
    if (group != 0 && !v && !optionCanBeNone && !current) {
        // Radio groups keep one member on unless asked otherwise.
        bool otherOn = std::any_of(gToggles.begin(), gToggles.end(),
                                   [this](ToggleControl* t) { return t != this && t->group == group && t->value_; });
        if (!otherOn) return;
    }
    value_ = v;
    if (Widget* w = activeSprite.get()) w->setAlpha(v ? 1.0f : 0.0f);
    if (v && group != 0) {
        std::vector<ToggleControl*> others = gToggles;
        for (ToggleControl* t : others)
            if (t != this && t->group == group && t->value_) {
                ToggleControl* prev = current;
                current = this;  // lets the other switch off although it is the group's last
                t->setValue(false);
                current = prev;
            }
    }
    ToggleControl* prev = current;
    current = this;
    BoundCall::Execute(onChange);
    current = prev;
}
