#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// On the main screen: the back (Escape) key asks whether to quit. It shares the key with the
/// windows' back buttons (one consumer per frame) and listens first; a main screen that is
/// closing leaves the key to the window that opens.
class MainMenuExitListener : public Behaviour {
public:
    std::string quitTitle = "EXIT";
    std::string quitMsg = "Are you sure you want to exit?";
    std::string posButton = "OK";
    std::string negButton = "CANCEL";

    /// Opens the quit question (positive: report and quit; negative: close the pop-up).
    void AskToQuit();
    /// Sends the quit report and quits the application.
    static void Quit();
    int executionOrder() const override { return -1; }

protected:
    void Update() override;
};
