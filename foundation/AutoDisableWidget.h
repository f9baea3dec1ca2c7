#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Widget;

/// Shows its widget for one second each time it is enabled, then hides it (disables the widget).
class AutoDisableWidget : public Behaviour {
public:
    /// The widget (the one on the object when not set).
    Ref<Widget> widget;

    /// Disables the widget.
    void Disable();

    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};
