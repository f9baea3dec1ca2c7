#pragma once

/// The back key (Escape) as the menus share it. Several listeners may watch it in one frame (a
/// window's back button, the main screen's exit question, a window closing while the next one
/// opens); the first to take a press is its only consumer. After a taken press the key rests
/// for half a second, so a double press steps back once.
class BackKey {
public:
    static constexpr const char* kName = "Escape";
    static constexpr float kRestSeconds = 0.5f;

    /// True for the one caller that takes this frame's press of the key; false for everyone
    /// else, when the key did not go down this frame, or while it rests.
    static bool Take();
    /// This frame's press has been taken.
    static bool TakenThisFrame();

private:
    static void Install();
    static inline bool installed_ = false;
    static inline int takenFrame_ = -1;
    static inline float takenAt_ = 0;
};
