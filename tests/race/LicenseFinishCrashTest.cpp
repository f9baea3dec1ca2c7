// Licence finishes under kill -9: a child process passes the courses of a licence with a bonus
// car one after another (and resets the profile once the licence is passed) until it is killed
// at a random moment. After each kill the profile is loaded as the next start would load it and
// must be whole: a passed licence comes with its bonus car, the car only with a passed licence,
// and the money is exactly the cup money of the cups the records hold.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/save/SaveStore.h"
#include "foundation/License.h"
#include "foundation/LicenseDB.h"
#include "foundation/LicenseObj.h"
#include "foundation/ModeCore.h"
#include "foundation/ModeDB.h"
#include "foundation/UserLicense.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "scenes/GameContent.h"
#include "tests/race/CrashFixture.h"

namespace {
namespace fs = std::filesystem;

constexpr int kDefaultMoney = 1000;
constexpr int kGoldMoney = 2500, kSilverMoney = 1500, kBronzeMoney = 800;
constexpr int kCourses = 3;
const char* const kBonusCar = "ArvenaBastion";

struct Shared {
    std::atomic<int> finishes{0};
    std::atomic<int> passedLicences{0};
};

class LicenseFinishCrashTest : public CrashFixture<Shared> {
protected:
    /// A manager started on the data directory as the game starts, with a licence of three
    /// courses whose bonus car is not owned at first.
    void StartManager() override {
        SaveStore::SetMainDataDirectory(data.path());
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->allSettings = content->NewSettings();
        gm->allSettings.gameSettings.defaultMoney = kDefaultMoney;
        auto obj = std::make_unique<LicenseObj>();
        License& l = obj->license;
        l.id = l.licenseName = "B";
        l.vehicleClass = VehicleClass::Rally2WD;
        l.bonusVehicle = kBonusCar;
        for (int i = 0; i < kCourses; ++i) {
            LicenseCourse& c = l.courses.emplace_back();
            c.index = i;
            c.vehicleId = gm->defaultVehicle();
            c.goldCupScore = 10;
            c.silverCupScore = 20;
            c.bronzeCupScore = 30;
        }
        gm->allSettings.assets.licenseDB->licenseObjs.clear();  // this licence alone
        gm->allSettings.assets.licenseDB->licenseObjs.push_back(std::move(obj));
        for (ModeCore* core : gm->allSettings.assets.modeDB->modes)
            if (core->modeType == ModeClass::LicenseMode) {
                core->goldCupMoney = kGoldMoney;
                core->silverCupMoney = kSilverMoney;
                core->bronzeCupMoney = kBronzeMoney;
                core->modeMaxMoney = 50000;
            }
        Frames(1);
        ASSERT_TRUE(gm->Ready());
        ASSERT_EQ(gm->licenses().size(), 1u);
    }
    /// The loaded profile's licence, bonus car and money against each other; empty when whole.
    std::string Inconsistency() override {
        const UserLicense* record = gm->FindUserLicense(VehicleClass::Rally2WD);
        const bool passed = record && record->completed;
        const bool hasCar = gm->HasVehicle(kBonusCar);
        if (passed && !hasCar) return "the licence is passed but its bonus car is missing";
        if (hasCar && !passed) return "the bonus car without the passed licence";
        int cupMoney = 0;
        if (record)
            for (const UserLicenseCourse& c : record->courses)
                for (CupType cup : c.cups)
                    cupMoney += cup == CupType::Gold ? kGoldMoney : cup == CupType::Silver ? kSilverMoney : kBronzeMoney;
        if (gm->finance.money - kDefaultMoney != cupMoney)
            return "money " + std::to_string(gm->finance.money) + " but the cups held pay " + std::to_string(cupMoney);
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(SaveStore::Main().directory(), ec))
            if (entry.path().extension() == ".txn" || entry.path().filename() == SaveStore::kJournalName)
                return "left over after the start: " + entry.path().filename().string();
        return {};
    }

    /// The child's work: every course of the licence finished in turn with a random cup; the
    /// profile reset once the licence is passed.
    [[noreturn]] void FinishForever(unsigned seed) {
        std::mt19937 rng(seed);
        gm->mode.reset();  // the level wakes without a race, then the licence is chosen
        LevelManager* level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        License* license = gm->licenses().front();
        for (ModeCore* core : gm->modeDB()->modes)
            if (core->modeType == ModeClass::LicenseMode) gm->CreateMode(core);
        gm->CreateLicenseGame(license, &license->courses.front());
        if (gm->levelValues()->goldCup.money != kGoldMoney) ::_exit(5);
        for (;;) {
            for (LicenseCourse& course : license->courses) {
                gm->SelectCourse(&course);
                level->PrepareGameData();
                level->levelState = LevelState::Started;
                level->Data->lapTimer = std::uniform_real_distribution<float>(5, 29)(rng);
                level->OnLicenseFinished();
                if (!level->Data->completed) ::_exit(3);  // within bronze, so always completed
                shared->finishes.fetch_add(1);
            }
            const UserLicense* record = gm->FindUserLicense(VehicleClass::Rally2WD);
            if (!record || !record->completed || !gm->HasVehicle(kBonusCar)) ::_exit(4);
            shared->passedLicences.fetch_add(1);
            gm->ResetProfile();
        }
    }
};

TEST_F(LicenseFinishCrashTest, KilledDuringLicenceFinishesKeepsTheBonusCarWithTheLicence) {
    const int rounds = KillRepeatedly(
        300, std::chrono::seconds(60), 4242, [this](unsigned seed) { FinishForever(seed); },
        [this] { return shared->passedLicences.load() >= 20; });
    EXPECT_GE(rounds, 100);
    EXPECT_GE(shared->passedLicences.load(), 20) << "the children were killed before they passed licences";
    std::printf("%d kills, %d course finishes, %d licences passed\n", rounds, shared->finishes.load(),
                shared->passedLicences.load());
}
}  // namespace
