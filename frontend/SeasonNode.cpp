/*
 * Works out from the career and licence data what a season tile shows, and decides what its click
 * does. Set reads the state anew and leaves isLocked and hasLicense behind for OnClick, so a click
 * acts on the state of the last refresh.
 */
#include "frontend/SeasonNode.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Widget.h"
#include "foundation/LicenseDB.h"
#include "foundation/ScaleTweener.h"
#include "foundation/Season.h"
#include "foundation/WindowUI.h"
#include "frontend/LicenseUIObj.h"
#include "frontend/MenuManager.h"
#include "frontend/MenuPicture.h"
#include "race/GameManager.h"

void SeasonNode::Set() { Set(season, windowUI); }

void SeasonNode::Set(Season* s, WindowUI* holder) {
    season = s;
    GameManager* gm = GameManager::Instance;
    if (!s || !gm) return;
    if (img) MenuPicture::Apply(img, s->menuAtlas, s->menuSpriteName);
    if (title) title->setText(s->localizeTitles.empty() ? s->id : s->localizeTitles.front());
    Season* prev = gm->GetPrevSeason(s);
    // The previous season's completed flag is brought up to date before it is read. A season
    // without a predecessor is never locked.
    if (prev) prev->CheckSeasonCompleted();
    isLocked = prev && !prev->completed;
    if (locked) locked->SetActive(isLocked);
    if (body) body->setAlpha(isLocked ? kLockedAlpha : 1.0f);
    license = gm->licenseDB() ? gm->licenseDB()->FindLicense(s->vehicleClass) : nullptr;
    // Without a licence record hasLicense keeps its value, which starts as true.
    if (license) {
        if (licenseUIObj) licenseUIObj->Set(*license);
        hasLicense = license->completed;
    }
    windowUI = holder;
    if (holder) window = holder->window;
    s->CheckSeasonCompleted();
    if (success) success->SetActive(s->completed);
    if (race) race->gameObject()->SetActive(!s->completed);
    if (race && !s->completed && !isLocked) race->Tween();
}

void SeasonNode::OnClick() {
    // The lock comes before the licence check, so a locked tile stays silent and does not name a
    // licence.
    if (isLocked || !season) return;
    if (!hasLicense) {
        if (licenseUIObj) licenseUIObj->ShowRequiredMsg();
        return;
    }
    // The events window reads the season when it opens: choose it before navigating.
    MenuManager::selectedSeason = season;
    MenuButton::OnClick();
}
