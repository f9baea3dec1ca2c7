#pragma once
// The benches' game manager and career race: a one-event season on a track, made the current
// career game.
#include <memory>
#include <string>

#include "foundation/CareerDB.h"
#include "foundation/CareerEvent.h"
#include "foundation/CareerSeasonObj.h"
#include "foundation/LevelValues.h"
#include "foundation/ModeCore.h"
#include "foundation/ModeDB.h"
#include "foundation/Season.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "race/GameManager.h"
#include "scenes/GameContent.h"

/// After the engine's subsystems started: the shipped content installed and a game manager
/// with its settings, stepped once so it is ready.
inline GameManager* CreateBenchManager() {
    Input::Reset();
    GameContent& content = GameContent::Install(GameContent::DefaultDir());
    GameContent::ResetState();
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->allSettings = content.NewSettings();
    Engine::Get().Step();
    return gm;
}

/// Adds the season "BENCH" with one classic event on `track` and makes it the current game;
/// false when the track or the career mode is missing.
inline bool CreateBenchCareerEvent(GameManager& gm, const std::string& track) {
    Track* t = gm.Ready() ? gm.FindTrackByName(track) : nullptr;
    if (!t) return false;
    auto season = std::make_unique<CareerSeasonObj>();
    season->season = std::make_unique<Season>();
    season->season->id = "BENCH";
    CareerEvent e;
    e.id = "BENCH1";
    e.seasonId = "BENCH";
    e.levelValues->sceneName = t->sceneName;
    e.levelValues->missionType = MissionType::Classic;
    season->season->careerEvents.push_back(e);
    gm.careerDB()->allSeasons.careerSeasons.push_back(std::move(season));
    gm.careerDB()->Init();
    for (const ModeCore* core : gm.modeDB()->modes)
        if (core->modeType == ModeClass::Career) gm.CreateMode(core);
    if (!gm.isCareerMode()) return false;
    gm.CreateCareerGame(gm.Seasons().back()->careerEvents.at(0));
    return true;
}
