#include "frontend/AcilisKontrolleri.h"

#include "race/GameManager.h"

void AcilisKontrolleri::Start() {
    if (GameManager* gm = GameManager::Instance) gm->Reset();
}
