/*
 * Fills a tile from a career event and starts that event on a click. Set finds the event's track
 * and settles on locked, completed or open; OnClick depends on the careerEvent and isLocked that
 * Set stored, and a tile never given an event ignores clicks.
 */
#include "frontend/EventNode.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Widget.h"
#include "foundation/CareerEvent.h"
#include "foundation/ScaleTweener.h"
#include "foundation/Season.h"
#include "foundation/Track.h"
#include "frontend/MenuManager.h"
#include "frontend/MenuPicture.h"
#include "race/GameManager.h"

void EventNode::Set(CareerEvent* event) {
    careerEvent = event;
    GameManager* gm = GameManager::Instance;
    // A missing event, manager, level or track all give null here, and the tile hides before its
    // parts are filled.
    const Track* track = event && gm && event->levelValues ? gm->FindTrackByName(event->levelValues->sceneName) : nullptr;
    if (!track) {
        gameObject()->SetActive(false);
        return;
    }
    if (title) title->setText(track->trackName);
    if (img) MenuPicture::Apply(img, track->menuAtlas, track->menuSpriteName);
    if (vehicleLevel) vehicleLevel->setText(std::to_string(event->vehicleLevel));
    // Shown first for every state; only a completed event hides it again, so a locked tile keeps
    // the marker without the pulse.
    if (race) race->SetActive(true);
    Season* season = MenuManager::selectedSeason;
    const CareerEvent* prev = season ? season->GetPrevEvent(event->id) : nullptr;
    // With no previous event, or no selected season, the tile is open.
    isLocked = prev && !prev->completed;
    if (locked) locked->SetActive(isLocked);
    if (body) body->setAlpha(isLocked ? kLockedAlpha : 1.0f);
    if (isLocked) {
        if (eventSuccess) eventSuccess->SetActive(false);
    } else if (event->completed) {
        if (eventSuccess) eventSuccess->SetActive(true);
        if (race) race->SetActive(false);
    } else {
        if (eventSuccess) eventSuccess->SetActive(false);
        if (race)
            if (auto* pulse = race->GetComponent<ScaleTweener>()) pulse->Tween();
    }
}

void EventNode::OnClick() {
    GameManager* gm = GameManager::Instance;
    if (isLocked || !careerEvent || !gm) return;
    gm->CreateCareerGame(*careerEvent);
    if (MenuManager* mm = MenuManager::Instance) {
        // Set before LoadGarage, so the needed level is in place when the garage opens.
        mm->neededVehicleLevel = careerEvent->vehicleLevel;
        mm->LoadGarage();
    }
}
