#include "frontend/ModeTypeWindow.h"

#include "engine/core/GameObject.h"
#include "race/GameManager.h"

void ModeTypeWindow::OnEnable() {
    const ModeClass current = GameManager::Instance ? GameManager::Instance->currentGameMode() : ModeClass::None;
    // Several classes may share one object: what one class shows, another one does not hide.
    GameObject* shown = nullptr;
    for (ModeWindow& w : windows.modeWindows)
        if (w.window && w.mode == current) {
            w.window->SetActive(true);
            shown = w.window;
            win = w.window;
        }
    for (ModeWindow& w : windows.modeWindows)
        if (w.window && w.mode != current && w.window != shown) w.window->SetActive(false);
}
