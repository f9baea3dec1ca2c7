#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/boot/EngineSubsystems.h"
#include "engine/core/GameObject.h"
#include "foundation/CareerDB.h"
#include "foundation/Delegates.h"
#include "foundation/LevelValues.h"
#include "foundation/ModeCore.h"
#include "foundation/ModeDB.h"
#include "foundation/Season.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "scenes/GameContent.h"
#include "services/PlatformGameServices.h"
#include "tests/engine/core/EngineFixture.h"

/// Game services that have the player signed in and keep every submitted score.
class RecordingServices : public PlatformGameServices {
public:
    bool signedIn = true;
    std::vector<std::pair<std::string, int64_t>> submitted;  // (leaderboard id, score)
    bool IsUserLoggedIn() const override { return signedIn; }
    void SubmitScore(int64_t score, const std::string& leaderboardId, bool) override {
        submitted.emplace_back(leaderboardId, score);
    }
};

/// A started game manager with the shipped content and a level manager without a scene: it
/// wakes with no mode chosen (so it prepares nothing), then a test chooses the mode and sets
/// the race's fields by hand.
class LevelFixture : public EngineFixture {
protected:
    TestDataDirectory data;
    GameManager* gm = nullptr;
    LevelManager* level = nullptr;
    GameContent* content = nullptr;
    RecordingServices* services = nullptr;  // owned by gm->social

    void SetUp() override {
        EngineFixture::SetUp();
        EngineSubsystems::Start({.physics = true});
        content = &GameContent::Install(RALLY_CONTENT_DIR);
        GameContent::ResetState();
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->allSettings = content->NewSettings();
        Frames(1);
        auto rec = std::make_unique<RecordingServices>();
        services = rec.get();
        gm->social.gameServices = std::move(rec);
        gm->mode.reset();
        level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    }
    void TearDown() override {
        GameContent::ResetState();
        EngineFixture::TearDown();
    }

    ModeCore* CoreOf(ModeClass c) {
        for (ModeCore* core : gm->modeDB()->modes)
            if (core->modeType == c) return core;
        return nullptr;
    }
    /// A training or arena race on the catalogue track of that index.
    Track* TrackRace(ModeClass c, size_t trackIndex = 0) {
        Track* track = gm->Tracks().at(trackIndex);
        gm->CreateMode(CoreOf(c));
        gm->CreateNewRegularGame(*track);
        return track;
    }
    /// A career race on a classic event of a one-season catalogue made here.
    CareerEvent& CareerRace() {
        auto obj = std::make_unique<CareerSeasonObj>();
        obj->season = std::make_unique<Season>();
        obj->season->id = "S1";
        CareerEvent e;
        e.id = "S1E1";
        e.seasonId = "S1";
        e.levelValues->sceneName = gm->Tracks().at(0)->sceneName;
        e.levelValues->missionType = MissionType::Classic;
        obj->season->careerEvents.push_back(e);
        gm->careerDB()->allSeasons.careerSeasons.push_back(std::move(obj));
        gm->careerDB()->Init();
        CareerEvent& event = gm->Seasons().back()->careerEvents.at(0);
        gm->CreateMode(CoreOf(ModeClass::Career));
        gm->CreateCareerGame(event);
        return event;
    }
    /// Sets the three cups (score, money) and the cap of the current race, then a fresh record.
    void Cups(ScoreMoney gold, ScoreMoney silver, ScoreMoney bronze, int maxMoney) {
        LevelValues* v = gm->levelValues();
        v->goldCup = gold;
        v->silverCup = silver;
        v->bronzeCup = bronze;
        v->modeMaxMoney = maxMoney;
        v->modDriftParaCarpan = 1;
        level->PrepareGameData();
    }
    /// Ends the race from Started as the finish line does; returns the money paid.
    int FinishRace() {
        const int before = gm->finance.money;
        level->levelState = LevelState::Started;
        level->ChangeLevelState(LevelState::GameOver);
        return gm->finance.money - before;
    }
};
