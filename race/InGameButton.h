#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class MenuTree;
class PlayUISound;

/// A general in-race button: opens one object and closes another, or pauses the race. A
/// closing button also answers the back key, with its sound.
class InGameButton : public Behaviour {
public:
    enum class Operation { Pause = 0, Options = 1, GameOver = 2 };

    Ref<GameObject> self;   // the object this button closes
    Ref<GameObject> panel;  // the object this button opens
    Operation operation = Operation::Pause;
    bool close = false;
    bool fadeClose = false, fadeOpen = false;  // declared for the scene; not read
    /// The animated windows of `self` and `panel`, looked up on the first click.
    Ref<MenuTree> selfTree, otherTree;
    /// The button's sound, looked up on first use.
    Ref<PlayUISound> m_sound;

    /// Plays its sound; a closing or non-pause button shows `panel` and hides `self`; a pause
    /// button, only while the race is Started or Ready, announces the pause and shows `panel`.
    void OnClick();

protected:
    /// A closing button clicks when it takes this frame's press of the back key.
    void Update() override;

private:
    bool soundLooked_ = false;
};
