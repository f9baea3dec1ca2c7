// Downloads under kill -9: a child process downloads one server copy after another (two copies
// in turn) until it is killed at a random moment. After each kill the profile is read as the
// next start reads it: its money, career events, licences and garage together must be wholly
// the profile before the first download or wholly one of the copies, never a mix.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/save/SaveStore.h"
#include "foundation/CareerDB.h"
#include "foundation/LicenseDB.h"
#include "foundation/LicenseObj.h"
#include "foundation/Season.h"
#include "foundation/Vehicle.h"
#include "foundation/VehicleDB.h"
#include "profile/RecordJson.h"
#include "race/GameManager.h"
#include "tests/race/CrashFixture.h"

namespace {
namespace fs = std::filesystem;

struct Shared {
    std::atomic<int> downloads{0};
};

// The progress a download carries, as one text.
std::string ProgressText(const UserFinance& finance, const std::vector<UserEvent>& events,
                     const std::map<VehicleClass, UserLicense>& licences, const VehicleInventory& inventory) {
    std::string garage = inventory.currentVehicleId;
    for (const UserVehicle& v : inventory.vehicles) garage += " " + v.vehicleId + ":" + std::to_string(v.lastUpgradeInd);
    return "money " + std::to_string(finance.money) + " gold " + std::to_string(finance.gold) + " events " +
           RecordJson::From(events).dump() + " licences " + RecordJson::From(licences).dump() + " garage " + garage;
}

class DownloadCrashTest : public CrashFixture<Shared> {
protected:
    void StartManager() override {
        SaveStore::SetMainDataDirectory(data.path());
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->allSettings = content->NewSettings();
        LicenseDB& licences = *gm->allSettings.assets.licenseDB;
        licences.licenseObjs.clear();
        for (VehicleClass cls : {VehicleClass::Rally2WD, VehicleClass::GroupB}) {
            auto obj = std::make_unique<LicenseObj>();
            obj->license.id = obj->license.licenseName = cls == VehicleClass::Rally2WD ? "Rookie" : "Legend";
            obj->license.vehicleClass = cls;
            obj->license.courses.emplace_back().index = 1;
            licences.licenseObjs.push_back(std::move(obj));
        }
        Frames(1);
        ASSERT_TRUE(gm->Ready());
    }
    std::string Inconsistency() override {
        const std::string now = ProgressText(gm->finance, gm->userEvents, gm->userLicenses, gm->vehicleInventory);
        if (before.empty()) before = now;  // the first start: nothing downloaded yet
        if (now != before && now != Snapshot(a) && now != Snapshot(b)) return "a mixed profile: " + now;
        if (now != before) ++downloadedStarts;
        // The catalogue agrees with the records.
        for (const Season* s : gm->careerDB()->Seasons)
            for (const CareerEvent& e : s->careerEvents) {
                bool recorded = false;
                for (const UserEvent& u : gm->userEvents)
                    recorded |= u.seasonId == s->id && u.IsEventCompleted(e.id);
                if (recorded != e.completed) return "the career catalogue disagrees on " + e.id;
            }
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(SaveStore::Main().directory(), ec))
            if (entry.path().extension() == ".txn" || entry.path().filename() == SaveStore::kJournalName)
                return "left over after the start: " + entry.path().filename().string();
        return {};
    }

    static std::string Snapshot(const RemoteUser& copy) {
        return ProgressText(copy.finance, copy.events, copy.userLicenses, copy.vehicleInventory);
    }

    /// A server copy with its own money, one completed event, one licence and one upgraded car.
    RemoteUser Copy(int money, const Season& season, VehicleClass licence, const Vehicle& car, int upgrade) const {
        RemoteUser copy;
        copy.profile = std::make_shared<UserProfile>();
        copy.profile->client_id = 1001;
        copy.finance = UserFinance(money, money / 100);
        UserEvent& e = copy.events.emplace_back(season.id);
        e.CompleteEvent(season.careerEvents.at(0).id);
        UserLicense& l = copy.userLicenses[licence];
        l.vehicleClass = licence;
        l.courses.emplace_back().index = 1;
        l.completed = true;
        copy.vehicleInventory.currentVehicleId = car.vehicleId;
        copy.vehicleInventory.vehicles.emplace_back(car.vehicleId, upgrade, 1, std::vector<std::string>{});
        return copy;
    }

    [[noreturn]] void DownloadForever() {
        for (int i = 0;; ++i) {
            gm->remoteUser = i % 2 == 0 ? a : b;
            gm->OverrideProgress();
            shared->downloads.fetch_add(1);
        }
    }

    std::string before;
    RemoteUser a, b;
    int downloadedStarts = 0;  // starts that found a downloaded copy
};

TEST_F(DownloadCrashTest, KilledDuringDownloadsLeavesTheOldProfileOrTheNewOne) {
    StartManager();
    ASSERT_GE(gm->careerDB()->Seasons.size(), 2u);
    const auto& cars = gm->vehicleDB()->vehicleList;
    ASSERT_GE(cars.size(), 2u);
    a = Copy(1111, *gm->careerDB()->Seasons[0], VehicleClass::Rally2WD, *cars[0], 1);
    b = Copy(2222, *gm->careerDB()->Seasons[1], VehicleClass::GroupB, *cars[1], 0);
    StopManager();

    const int rounds = KillRepeatedly(
        30, std::chrono::seconds(60), 1177, [this](unsigned) { DownloadForever(); },
        [this] { return shared->downloads.load() >= 30; });
    EXPECT_GE(rounds, 20);
    EXPECT_GE(shared->downloads.load(), 30) << "the children were killed before they downloaded";
    EXPECT_GT(downloadedStarts, 0) << "no start found a downloaded copy";
    std::printf("%d kills, %d downloads\n", rounds, shared->downloads.load());
}

}  // namespace
