#pragma once
#include "engine/core/Behaviour.h"

/// A window of the menu framework: its object is active exactly while the window is open.
/// `kucult` tells the direction of the window's zoom (true: it shrinks / grows in from large).
class MenuTree : public Behaviour {
public:
    /// Opens the window (activates its object).
    void Open(bool kucult);
    /// Closes the window (deactivates its object).
    void Close(bool kucult);
    /// The window's object is active.
    bool isOpen() const;
    /// Direction flag of the last Open or Close.
    bool lastKucult() const { return lastKucult_; }
    bool takesStepCallbacks() const override { return false; }

private:
    bool lastKucult_ = false;
};
