/*
 * Start launches one coroutine: it sets up the menu before its first wait, and only the
 * advertising part runs on into later frames.
 */
#include "frontend/AcilisKontrolleri.h"

#include "foundation/Season.h"
#include "frontend/MenuManager.h"
#include "race/GameManager.h"
#include "services/GameAds.h"
#include "services/Oyunlarimiz.h"

void AcilisKontrolleri::Start() { StartCoroutine(Opening()); }

Routine AcilisKontrolleri::Opening() {
    if (GameManager* gm = GameManager::Instance) gm->Reset();
    if (MenuManager* menu = MenuManager::Instance) {
        const Season* season = GameManager::selectedMenuSeason;
        if (!season || season->id.empty()) menu->ShowMainScreen();
        else menu->OpenEventsWindow();
    }
    if (Oyunlarimiz* promo = oyunlarimiz.get()) promo->SunucuyaSor();

    // GameAds may not exist yet, so the loop looks again each frame.
    co_await NextFrame{};
    while (!GameAds::Instance) co_await NextFrame{};
    GameAds* ads = GameAds::Instance;
    // A start-up already done or under way is not started twice.
    if (!ads->isInitialized && !ads->isInitializing) ads->Initialize();
}
