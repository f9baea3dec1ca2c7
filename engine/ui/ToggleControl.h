#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/BoundCall.h"
#include "engine/ui/TouchReceiver.h"

class Widget;

/// An on/off box: a click flips it and shows or hides its check widget. Toggles sharing a
/// group other than 0 act as radio buttons.
class ToggleControl : public Behaviour, public TouchReceiver {
public:
    /// The toggle whose onChange list runs right now (null otherwise).
    static ToggleControl* current;
    int group = 0;
    Ref<Widget> activeSprite;
    bool startsActive = false;
    /// A grouped toggle may be switched off by clicking it (leaving none on).
    bool optionCanBeNone = false;
    std::vector<BoundCall> onChange;

    bool value() const { return value_; }
    void setValue(bool v);
    void OnClick() override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool value_ = false;
    bool valueSet_ = false;
};
