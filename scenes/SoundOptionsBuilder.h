#pragma once

class GameObject;
class UIKit;

/// The sound options: the volume slider and the effects, music and UI-sound switches, shared by
/// the menu's options window and the race's options panel.
class SoundOptionsBuilder {
public:
    static void Build(const UIKit& k, GameObject* parent);
};
