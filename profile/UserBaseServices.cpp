// The player-data layer's side of the game services.
#include "profile/UserBase.h"

void UserBase::SocialSettings() {
    social.Init();
    gameServices()->DetachListeners();
    gameServices()->AttachListeners();
}

void UserBase::OnUserBaseDisabled() {
    if (GSObject* gs = gameServices()) gs->DetachListeners();
}
