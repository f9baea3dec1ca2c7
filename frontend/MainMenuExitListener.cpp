/*
 * Turns a back-key press into a quit question, and a positive answer into the quit report followed
 * by the application's exit.
 */
#include "frontend/MainMenuExitListener.h"

#include <exception>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/BackKey.h"
#include "foundation/MenuTree.h"
#include "frontend/MenuManager.h"
#include "frontend/PopUpMsg.h"

void MainMenuExitListener::Update() {
    // This test comes before Take, so a closing tree returns without consuming the press.
    if (MenuTree* tree = gameObject()->GetComponentInParent<MenuTree>(); tree && tree->isClosing()) return;
    if (BackKey::Take()) AskToQuit();
}

void MainMenuExitListener::AskToQuit() {
    PopUpMsg* popUp = PopUpMsg::Instance;
    if (!popUp) return;
    try {
        popUp->Message(quitTitle, quitMsg, "", &MainMenuExitListener::Quit, [] {
            if (PopUpMsg* p = PopUpMsg::Instance) p->Close();
        }, false, posButton, negButton, false);
    } catch (const std::exception& e) {
        Log::Warning(std::string("The quit question failed: ") + e.what());
    }
}

void MainMenuExitListener::Quit() {
    // Reporting first sets MenuManager's reported flag, so its own quit callback does not report
    // again.
    if (MenuManager* menu = MenuManager::Instance) menu->Cikiyor();
    Application::Quit();
}
