// Purchases under kill -9: a child process buys cars and upgrades in a loop (and resets the
// profile when nothing is left to buy) until it is killed at a random moment. After each kill
// the profile is loaded as the next start would load it, and it must be whole: the money spent
// is exactly the price of the cars and upgrades it holds.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/save/SaveStore.h"
#include "foundation/Vehicle.h"
#include "foundation/VehicleDB.h"
#include "race/GameManager.h"
#include "scenes/GameContent.h"
#include "tests/race/CrashFixture.h"

namespace {
namespace fs = std::filesystem;

constexpr int kDefaultMoney = 40000;

// Counters the children share with the test.
struct Shared {
    std::atomic<int> purchases{0};
    std::atomic<int> resets{0};
};

class PurchaseCrashTest : public CrashFixture<Shared> {
protected:
    /// A manager started on the data directory as the game starts: the store is pointed at it
    /// (which completes an interrupted commit) and the manager loads the profile. Every car is
    /// sold for money, at prices that let a profile buy a few cars and upgrades.
    void StartManager() override {
        SaveStore::SetMainDataDirectory(data.path());
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->allSettings = content->NewSettings();
        gm->allSettings.gameSettings.defaultMoney = kDefaultMoney;
        gm->allSettings.gameSettings.defaultGold = 0;
        int i = 0;
        for (auto& obj : gm->allSettings.assets.vehicleDB->userVehicles()) {
            Vehicle& v = obj->vehicle();
            v.priceType = PriceType::Money;
            v.price = 3000 + 700 * i++;
            int j = 0;
            for (VehicleSpec& up : v.upgrades) up.price = 900 + 300 * j++;
        }
        Frames(1);
        ASSERT_TRUE(gm->Ready());
    }
    /// The loaded profile against the catalogue's prices; empty when it is consistent.
    std::string Inconsistency() override {
        int spent = 0;
        std::set<std::string> seen;
        for (const UserVehicle& owned : gm->vehicleInventory.vehicles) {
            const Vehicle* car = gm->GetVehicleById(owned.vehicleId);
            if (!car) return "unknown car " + owned.vehicleId;
            if (!seen.insert(owned.vehicleId).second) return "car held twice: " + owned.vehicleId;
            if (owned.lastUpgradeInd < -1 || owned.lastUpgradeInd >= static_cast<int>(car->upgrades.size()))
                return "bad upgrade " + std::to_string(owned.lastUpgradeInd);
            if (owned.currentLevel != car->level + owned.lastUpgradeInd + 1)
                return owned.vehicleId + ": level " + std::to_string(owned.currentLevel) + " after upgrade " +
                       std::to_string(owned.lastUpgradeInd);
            spent += car->price;
            for (int j = 0; j <= owned.lastUpgradeInd; ++j) spent += car->upgrades[static_cast<size_t>(j)].price;
        }
        if (kDefaultMoney - gm->finance.money != spent)
            return "money " + std::to_string(gm->finance.money) + " but the garage cost " + std::to_string(spent);
        if (gm->finance.gold != 0) return "gold " + std::to_string(gm->finance.gold);
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(SaveStore::Main().directory(), ec))
            if (entry.path().extension() == ".txn" || entry.path().filename() == SaveStore::kJournalName)
                return "left over after the start: " + entry.path().filename().string();
        return {};
    }

    /// The child's work: one purchase or upgrade after another, a reset when nothing is left.
    [[noreturn]] void BuyForever(unsigned seed) {
        std::mt19937 rng(seed);
        for (;;) {
            std::vector<std::pair<const Vehicle*, int>> choices;  // (car, upgrade index or -1 to buy it)
            for (const Vehicle* car : gm->vehicleDB()->vehicleList) {
                const UserVehicle* owned = gm->GetUserVehicleById(car->vehicleId);
                if (!owned) {
                    if (gm->finance.money >= car->price) choices.emplace_back(car, -1);
                    continue;
                }
                const int next = owned->lastUpgradeInd + 1;
                if (next < static_cast<int>(car->upgrades.size()) &&
                    gm->finance.money >= car->upgrades[static_cast<size_t>(next)].price)
                    choices.emplace_back(car, next);
            }
            if (choices.empty()) {
                gm->ResetProfile();
                shared->resets.fetch_add(1);
                continue;
            }
            const auto [car, upgrade] = choices[std::uniform_int_distribution<size_t>(0, choices.size() - 1)(rng)];
            const bool bought = upgrade < 0 ? gm->UnlockVehicle(car)
                                            : gm->UpgradeVehicle(car->vehicleId, upgrade,
                                                                 car->upgrades[static_cast<size_t>(upgrade)].price,
                                                                 PriceType::Money);
            if (!bought) ::_exit(3);  // affordable, so refused only when the save failed
            shared->purchases.fetch_add(1);
        }
    }
};

TEST_F(PurchaseCrashTest, KilledAtAnyMomentLeavesAWholeProfile) {
    const int rounds = KillRepeatedly(
        400, std::chrono::seconds(60), 12345, [this](unsigned seed) { BuyForever(seed); },
        [this] { return shared->purchases.load() >= 300 && shared->resets.load() >= 1; });
    EXPECT_GE(rounds, 100);
    EXPECT_GE(shared->purchases.load(), 300) << "the buyers were killed before they bought much";
    EXPECT_GE(shared->resets.load(), 1) << "no buyer ran out of things to buy";
    std::printf("%d kills, %d purchases, %d resets\n", rounds, shared->purchases.load(), shared->resets.load());
}
}  // namespace
