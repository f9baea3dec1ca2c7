#pragma once
// A profile store on real save files: a fresh data directory per test (the process-wide save
// store and the device's data path point at it, and are put back afterwards), the shipped cars,
// and a small licence, career, achievement and daily-reward catalogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/save/SaveStore.h"
#include "foundation/AchievementsDB.h"
#include "foundation/CareerDB.h"
#include "foundation/DailyRewardsDB.h"
#include "foundation/LicenseDB.h"
#include "foundation/Vehicle.h"
#include "foundation/VehicleDB.h"
#include "profile/UserBase.h"
#include "scenes/GameContent.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/support/TempDirectory.h"

class ProfileFixture : public EngineFixture {
protected:
    static constexpr int kScreenW = 1280, kScreenH = 720;
    static constexpr int kDailyRewards = 7;

    std::unique_ptr<TempDirectory> dir;
    std::filesystem::path previousData;

    void SetUp() override {
        EngineFixture::SetUp();
        dir = std::make_unique<TempDirectory>();
        previousData = SaveStore::Main().directory().parent_path();
        SaveStore::SetMainDataDirectory(dir->path());
        Device::SetDataPath(dir->path());
        Device::SetScreenSize(kScreenW, kScreenH);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        SaveStore::SetMainDataDirectory(previousData);
        Device::ResetForTests();
        dir.reset();
    }

    static const GameContent& Content() {
        static std::shared_ptr<GameContent> content = GameContent::Load(RALLY_CONTENT_DIR);
        return *content;
    }

    /// A store with the catalogues set up as at start-up; loaded unless told otherwise.
    UserBase* NewStore(bool awake = true) {
        auto* ub = GameObject::Create("Profile")->AddComponent<UserBase>();
        ub->allSettings = Content().NewSettings();
        AssetsDB& assets = ub->allSettings.assets;
        // Licences of its own in place of the shipped ones: Rally2WD has one course, GroupB three.
        assets.licenseDB->licenseObjs.clear();
        assets.licenseDB->licenseObjs.push_back(MakeLicense("L2WD", VehicleClass::Rally2WD, 1));
        assets.licenseDB->licenseObjs.push_back(MakeLicense("LGB", VehicleClass::GroupB, 3));
        // Seasons: S1 with two events, S2 with one, in place of the shipped ones.
        assets.careerDB->allSeasons.careerSeasons.clear();
        assets.careerDB->allSeasons.careerSeasons.push_back(MakeSeason("S1", {"e1", "e2"}));
        assets.careerDB->allSeasons.careerSeasons.push_back(MakeSeason("S2", {"f1"}));
        for (const char* id : {"a1", "a2"}) {
            Achievement a;
            a.androidId = id;
            assets.achievementsDB->achievements.push_back(a);
        }
        assets.dailyRewardsDB->dailyRewards.resize(kDailyRewards);
        // The sibling game's ids: "dmd_" and the car's own id.
        for (auto& obj : assets.vehicleDB->userVehicles()) obj->vehicle().DMD_vehicleId = "dmd_" + obj->vehicle().vehicleId;
        assets.Init(ub->leaderboardsId);
        assets.achievementsDB->Init();
        if (awake) ub->OnUserBaseAwake();
        return ub;
    }

    static std::unique_ptr<LicenseObj> MakeLicense(const std::string& id, VehicleClass cls, int courses) {
        auto obj = std::make_unique<LicenseObj>();
        obj->license.id = id;
        obj->license.vehicleClass = cls;
        for (int i = 1; i <= courses; ++i) {
            LicenseCourse c;
            c.index = i;
            obj->license.courses.push_back(c);
        }
        return obj;
    }
    static std::unique_ptr<CareerSeasonObj> MakeSeason(const std::string& id, std::initializer_list<const char*> events) {
        auto obj = std::make_unique<CareerSeasonObj>();
        obj->season = std::make_unique<Season>();
        obj->season->id = id;
        for (const char* e : events) {
            CareerEvent ev;
            ev.id = e;
            ev.seasonId = id;
            obj->season->careerEvents.push_back(ev);
        }
        return obj;
    }

    std::filesystem::path SavesDir() const { return SaveStore::Main().directory(); }
    /// The names of the files in the saves folder.
    std::set<std::string> SaveFiles() const {
        std::set<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(SavesDir(), ec)) names.insert(e.path().filename().string());
        return names;
    }

    static bool AnyLicenceCompleted(const UserBase& ub) {
        for (const License* l : ub.licenseDB()->licenses) {
            if (l->completed) return true;
            for (const LicenseCourse& c : l->courses)
                if (c.completed) return true;
        }
        return false;
    }
    static bool AnyCareerCompleted(const UserBase& ub) {
        for (const Season* s : ub.careerDB()->Seasons) {
            if (s->completed) return true;
            for (const CareerEvent& e : s->careerEvents)
                if (e.completed) return true;
        }
        return false;
    }
};
