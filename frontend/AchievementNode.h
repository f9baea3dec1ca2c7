#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GameObject;
class Sprite;
class TextLabel;
class Widget;
struct Achievement;

/// A row of the achievements screen: the achievement's picture, title and description; a row
/// not yet completed is half transparent, shows its locked mark and says how to earn it.
class AchievementNode : public Behaviour {
public:
    static constexpr float kNotCompletedAlpha = 0.5f;

    Ref<Sprite> icon;
    Ref<TextLabel> title;
    Ref<TextLabel> description;
    /// Optional marks, shown exactly when not completed / completed.
    Ref<GameObject> lockedIcon;
    Ref<GameObject> completedIcon;

    void Set(const Achievement& achievement);

    bool takesStepCallbacks() const override { return false; }

private:
    /// The row's own widget (found on first use).
    Widget* self();
    Ref<Widget> m_self;
};
