#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/ui/TouchReceiver.h"

class Widget;

/// Tints a target widget by the state of the touch over it: normal, hover, pressed or disabled.
class ButtonTint : public Behaviour, public TouchReceiver {
public:
    enum class State { Normal, Hover, Pressed, Disabled };

    /// Object whose widget is tinted (default: this object).
    Ref<GameObject> tweenTarget;
    Color hover{0.88f, 0.88f, 0.88f, 1.0f};
    Color pressed{0.72f, 0.72f, 0.72f, 1.0f};
    Color disabledColor{0.5f, 0.5f, 0.5f, 1.0f};
    /// Seconds of the colour change.
    float duration = 0.2f;

    /// The target's colour in the normal state (taken from the widget on first use).
    Color defaultColor();
    void setDefaultColor(Color c);
    State state() const { return state_; }
    /// Changes state and tints (instantly or over `duration`).
    void SetState(State s, bool instant);
    /// Responds to touches (its collider is enabled, or it has none and is enabled itself).
    virtual bool isEnabled() const;
    /// Enables or disables the collider (the button then draws as disabled).
    virtual void setIsEnabled(bool e);

    void OnPress(bool isPressed) override;
    void OnHover(bool isOver) override;
    void OnDragEnd() override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Applies the state's look (sprite swaps in Button).
    virtual void OnStateChanged(State s, bool instant);
    void Init();
    GameObject* target() const;

    bool initialized_ = false;
    Color defaultColor_ = Color::white();
    State state_ = State::Normal;
};
