// Saving player records through the save store. One key: encode, write the temporary file,
// fsync, rename, fsync the folder; target at most 2 ms per save. A purchase saves the balance
// and the garage in one transaction (staged files, journal, renames); target at most 3 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/save/SaveStore.h"
#include "engine/save/SaveTransaction.h"

namespace {

// The order of the enumerators matters to Player: its licenses map is keyed by this type and sorts
// by enumerator value, so it is walked GroupA, GroupB, GroupN.
enum class VehicleClass { GroupA, GroupB, GroupC, GroupN };
enum class CupType { Bronz, Silver, Gold };

// A sample record whose default member values are the test data, so a default-constructed object
// is already filled in.
struct Profile {
    int64_t client_id = 1234;
    std::string gs_id = "g0123456789";
    std::string gs_username = "driver";
    std::string display_name = "Player 4821";
    std::string email = "driver@example.com";
    int64_t last_sync = 1700000000;
    std::string device_id = "5f0c7d0e-6a1b-4c1e-9f3e-2b7d7c1a9e44";
    // Pairs each name with a pointer to the member it stands for. Pointers to members need no
    // object, so the list can be static and constexpr although the struct holds strings. Code that
    // walks this tuple sees just the members listed in it, so a new member needs an entry here as
    // well. The other records below follow the same pattern.
    static constexpr auto Fields() {
        return std::tuple{MakeField("client_id", &Profile::client_id), MakeField("gs_id", &Profile::gs_id),
                          MakeField("gs_username", &Profile::gs_username), MakeField("display_name", &Profile::display_name),
                          MakeField("email", &Profile::email), MakeField("last_sync", &Profile::last_sync),
                          MakeField("device_id", &Profile::device_id)};
    }
};

struct Vehicle {
    std::string vehicleId = "SubaruXV";
    int32_t lastUpgradeInd = 3;
    int32_t currentLevel = 4;
    std::vector<std::string> stickers{"style1", "style2", "style3"};
    std::string currentStyleId = "style2";
    bool licensed = true;
    static constexpr auto Fields() {
        return std::tuple{MakeField("vehicleId", &Vehicle::vehicleId), MakeField("lastUpgradeInd", &Vehicle::lastUpgradeInd),
                          MakeField("currentLevel", &Vehicle::currentLevel), MakeField("stickers", &Vehicle::stickers),
                          MakeField("currentStyleId", &Vehicle::currentStyleId), MakeField("licensed", &Vehicle::licensed)};
    }
};

struct Course {
    int32_t index = 0;
    float score = 61.5f;
    std::vector<CupType> cups{CupType::Gold, CupType::Silver};
    static constexpr auto Fields() {
        return std::tuple{MakeField("index", &Course::index), MakeField("score", &Course::score),
                          MakeField("cups", &Course::cups)};
    }
};

struct License {
    VehicleClass vehicleClass = VehicleClass::GroupA;
    // Six equal courses, all with index 0 and two cups each, so one licence carries 12 cups. The
    // data gives the record its bulk and does not model distinct courses.
    std::vector<Course> courses = std::vector<Course>(6);
    bool completed = true;
    static constexpr auto Fields() {
        return std::tuple{MakeField("vehicleClass", &License::vehicleClass), MakeField("courses", &License::courses),
                          MakeField("completed", &License::completed)};
    }
};

struct Stat {
    std::string track = "Desert_01";
    float totalDrift = 15000, bestDrift = 2200, bestTime = 95.25f;
    int64_t totalDistance = 123456;
    static constexpr auto Fields() {
        return std::tuple{MakeField("track", &Stat::track), MakeField("totalDrift", &Stat::totalDrift),
                          MakeField("bestDrift", &Stat::bestDrift), MakeField("bestTime", &Stat::bestTime),
                          MakeField("totalDistance", &Stat::totalDistance)};
    }
};

// A player's whole cached progress: the largest record the game saves.
struct Player {
    Profile profile;
    int32_t money = 36000, gold = 12;
    // Forty copies of one string: the repeated text adds to the size of the record.
    std::vector<std::string> events = std::vector<std::string>(40, "season1_event07");
    // Each {} builds a default License. Three licences of six courses make 18 courses and 36 cups
    // in the record.
    std::map<VehicleClass, License> licenses{{VehicleClass::GroupA, {}}, {VehicleClass::GroupB, {}}, {VehicleClass::GroupN, {}}};
    // Twelve default vehicles with three stickers each, 36 sticker strings in all.
    std::vector<Vehicle> vehicles = std::vector<Vehicle>(12);
    std::vector<Stat> trackStats = std::vector<Stat>(24);
    bool isDifferent = false;
    static constexpr auto Fields() {
        return std::tuple{MakeField("profile", &Player::profile), MakeField("money", &Player::money),
                          MakeField("gold", &Player::gold), MakeField("events", &Player::events),
                          MakeField("licenses", &Player::licenses), MakeField("vehicles", &Player::vehicles),
                          MakeField("trackStats", &Player::trackStats), MakeField("isDifferent", &Player::isDifferent)};
    }
};

struct Finance {
    int32_t money = 36000, gold = 12;
    static constexpr auto Fields() {
        return std::tuple{MakeField("money", &Finance::money), MakeField("gold", &Finance::gold)};
    }
};

// Holds the same number of vehicles as Player. The purchase benchmark changes element 0, so the
// list must not be empty.
struct Garage {
    std::string currentVehicleId = "SubaruXV";
    std::vector<Vehicle> vehicles = std::vector<Vehicle>(12);
    static constexpr auto Fields() {
        return std::tuple{MakeField("currentVehicleId", &Garage::currentVehicleId),
                          MakeField("vehicles", &Garage::vehicles)};
    }
};

// Creates a new, uniquely named folder for one benchmark run; the caller has to remove it.
std::filesystem::path BenchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rally-bench-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it needs the string's writable buffer,
    // and pattern then holds the real path. There is no benchmark state here to report an error
    // through, so a failure ends the whole program.
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
}

void BM_SavePlayerRecord(benchmark::State& state) {
    const auto dir = BenchDirectory();
    SaveStore store(dir);
    Player player;
    size_t bytes = 0;
    for (auto _ : state) {
        // Changes the record before each save, so no two consecutive saves hold the same data:
        // 36001, then 36002, and so on.
        player.money += 1;
        if (!store.Save("UzakProfili", player)) state.SkipWithError("save failed");
    }
    // The file is measured after the timed loop, and it has to happen before the folder is
    // removed, because file_size throws when the file is missing.
    bytes = std::filesystem::file_size(store.PathOf("UzakProfili"));
    state.counters["file_bytes"] = static_cast<double>(bytes);
    std::filesystem::remove_all(dir);
}
// The unit affects the report alone: the 2 ms target reads as 2000 here.
BENCHMARK(BM_SavePlayerRecord)->Unit(benchmark::kMicrosecond);

void BM_LoadPlayerRecord(benchmark::State& state) {
    const auto dir = BenchDirectory();
    SaveStore store(dir);
    // Written once before the loop, so the cost of saving stays out of the load figure.
    store.Save("UzakProfili", Player{});
    for (auto _ : state) {
        // A fresh object for each pass, so the time includes building and destroying a default
        // Player with all its lists, as well as the load.
        Player back;
        if (!store.Load("UzakProfili", back)) state.SkipWithError("load failed");
        // Keeps the compiler from dropping work whose result is otherwise unused.
        benchmark::DoNotOptimize(back);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadPlayerRecord)->Unit(benchmark::kMicrosecond);

// The single-key save of the smallest record, the cost a transaction is compared with.
void BM_SaveFinance(benchmark::State& state) {
    const auto dir = BenchDirectory();
    SaveStore store(dir);
    Finance finance;
    for (auto _ : state) {
        // The balance falls from 36000 and turns negative after 36001 passes; nothing in this loop
        // depends on its sign.
        finance.money -= 1;
        if (!store.Save("Finans", finance)) state.SkipWithError("save failed");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveFinance)->Unit(benchmark::kMicrosecond);

// A purchase: the balance and the garage committed together.
void BM_PurchaseTransaction(benchmark::State& state) {
    const auto dir = BenchDirectory();
    SaveStore store(dir);
    Finance finance;
    Garage garage;
    for (auto _ : state) {
        finance.money -= 1;
        garage.vehicles[0].lastUpgradeInd += 1;
        // Opened before the two saves, which go to the store and not to txn, so the transaction
        // must already exist when they run. It is declared inside the loop, so each pass has its
        // own, and its construction and destruction are part of the measured time.
        SaveTransaction txn(store);
        store.Save("Finans", finance);
        store.Save("Araclar", garage);
        // The one result checked in this loop: a failed commit marks the run as an error.
        if (!txn.Commit()) state.SkipWithError("commit failed");
    }
    // Reads the size of the committed garage file, so it comes after the loop and before the
    // folder is deleted.
    state.counters["garage_bytes"] = static_cast<double>(std::filesystem::file_size(store.PathOf("Araclar")));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PurchaseTransaction)->Unit(benchmark::kMicrosecond);

}  // namespace
