#pragma once

class GameObject;
class UIKit;

/// The sound options: the volume slider and the effects, music and UI-sound switches, shared by
/// the menu's options window and the race's options panel. Four rows 70 units apart from y 150
/// down to y -60 of the parent, within x -420..400.
class SoundOptionsBuilder {
public:
    static void Build(const UIKit& k, GameObject* parent);
};
