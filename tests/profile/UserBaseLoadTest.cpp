/*
 * Runs the start-up load of the profile against save files in different conditions: none at all, a
 * full set, one damaged key, and a folder that cannot be created. NewStore() builds a UserBase
 * over whatever the saves folder holds at that moment, so calling it again stands for the next
 * start of the game. SaveFullProfile() puts known values on disk, Stamps() shows whether a start
 * rewrote a file, and Of() reduces a loaded store to a Summary that can be compared as a whole.
 * The order matters throughout: files have to be prepared or damaged before the store that should
 * see them is built.
 */
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <map>

#include "foundation/Custom.h"
#include "foundation/GameData.h"
#include "frontend/TopMsgUI.h"
#include "profile/FreeOperation.h"
#include "profile/RecordJson.h"
#include "tests/foundation/LogCapture.h"
#include "tests/profile/ProfileFixture.h"
#include "tests/support/FileText.h"

namespace fs = std::filesystem;
using KeyState = UserBase::KeyState;

namespace {

class UserBaseLoadTest : public ProfileFixture {
protected:
    // Device and inode numbers plus the modification time of every save file: a rewrite (a new
    // file renamed into place) changes the inode even within one clock tick.
    std::map<std::string, std::tuple<ino_t, int64_t, int64_t>> Stamps() const {
        // Keyed by file name, so comparing two of these maps also notices a file that was added or
        // removed, not only one that was rewritten.
        std::map<std::string, std::tuple<ino_t, int64_t, int64_t>> out;
        for (const std::string& name : SaveFiles()) {
            // Zeroed first, so a failed stat gives zeros instead of leftover memory in the
            // comparison.
            struct stat st {};
            ::stat((SavesDir() / name).c_str(), &st);
            out[name] = {st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
        }
        return out;
    }

    // A profile with something in every record the start-up load reads, saved key by key.
    void SaveFullProfile() {
        // A failed ASSERT in this helper returns from the helper only; the calling test carries on
        // with what was saved so far.
        UserBase* ub = NewStore();
        ub->finance.money = 4321;
        ub->finance.gold = 17;
        ub->AddVehicleToInventory(ub->vehicleDB()->vehiclesById.at("ArvenaBastion"));
        // The full-profile test relies on this index: it expects the car's current spec to equal
        // upgrades[1] after a load.
        ub->vehicleInventory.vehicles.back().lastUpgradeInd = 1;
        ub->vehicleInventory.currentVehicleId = "ArvenaBastion";
        // AddVehicleToInventory leaves saving to its caller. The save happens before any licence
        // course is passed, so a licensed car after a reload must get its flag from the loaded
        // licences.
        ASSERT_TRUE(ub->SaveLocalVehicleInventory());
        // Three different courses complete the GroupB licence. Neither these calls nor
        // CompleteEvent need a save call below, as both store their progress themselves.
        ub->LicenseCoursePassed(VehicleClass::GroupB, 1, 30.0f, CupType::Gold, true);
        ub->LicenseCoursePassed(VehicleClass::GroupB, 2, 31.0f, CupType::Silver, true);
        ub->LicenseCoursePassed(VehicleClass::GroupB, 3, 32.0f, CupType::Bronz, true);
        // S1 has two events, so both are needed to complete the season; S2 gets none and serves as
        // the counterexample.
        ub->CompleteEvent("S1", "e1");
        ub->CompleteEvent("S1", "e2");
        // From here on the fields are set in memory only, and each needs its matching save call
        // below to reach the disk.
        ub->statics.totalPlayed = 9;
        ub->userAchievements = {"a2"};
        ub->usedFreeProducts = {static_cast<int>(FreeOperation::Youtube)};
        ub->dailyRewardsClaimedDay = 3;
        ub->dailyRewardsLastClaimTime = 1700000000;
        ASSERT_TRUE(ub->SaveLocalFinance());
        ASSERT_TRUE(ub->SaveLocalStatics());
        ASSERT_TRUE(ub->SaveLocalAchievements());
        ASSERT_TRUE(ub->SaveLocalFrees());
        ASSERT_TRUE(ub->SaveLocalDailyRewards());
    }

    // What a load gave, one field per key of the full profile.
    struct Summary {
        int money = 0;
        size_t cars = 0;
        bool licence = false;
        size_t events = 0;
        int played = 0;
        size_t achievements = 0;
        // Compares all six fields, so the damage test also catches a damaged key that disturbs the
        // value of another one.
        bool operator==(const Summary&) const = default;
    };
    static Summary Of(const UserBase& ub) {
        // The values are matched to the fields by position and must follow the order of
        // declaration. The events field counts seasons with a finished event, not events: e1 and
        // e2 of S1 together give 1.
        return {ub.finance.money, ub.vehicleInventory.vehicles.size(), ub.IsLicenseCompleted(VehicleClass::GroupB),
                ub.userEvents.size(), ub.statics.totalPlayed, ub.userAchievements.size()};
    }
};

// Loads the file into memory.
void WriteAll(const fs::path& p, const std::string& bytes) {
    // Replaces whatever the file held, or creates it if it is absent. The folder above it must
    // exist already.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    // The stream is flushed and closed when the function returns, so a store built afterwards
    // reads the complete bytes.
    out << bytes;
}

}  // namespace

TEST_F(UserBaseLoadTest, FirstStartCreatesFinanceOptionsAndProfileOnlyAndASecondStartWritesNothing) {
    UserBase* first = NewStore();
    // An exact comparison of the set: one more file written on the first start fails it just as a
    // missing one does.
    EXPECT_EQ(SaveFiles(), (std::set<std::string>{"Finans.sav", "Ayarlar.sav", "Profil.sav"}));
    EXPECT_EQ(first->finance.money, first->defaultMoney());
    EXPECT_EQ(first->finance.gold, first->defaultGold());
    UserOptions expected;
    expected.Clone(first->defaultOptions());
    // The screen size is the one option that differs from the defaults, because the load fills it
    // in from the actual screen.
    expected.orgScreenSize = {kScreenW, kScreenH};
    EXPECT_EQ(RecordJson::From(first->options), RecordJson::From(expected));
    // rfind with position 0 can match only at the very start, which makes this a "starts with"
    // check; the rest of the name varies.
    EXPECT_EQ(first->profile->display_name.rfind("Player ", 0), 0u) << first->profile->display_name;
    EXPECT_EQ(first->profile->client_id, 0);
    EXPECT_EQ(first->profile->device_id, Device::deviceUniqueIdentifier());
    // Default means that nothing was stored and the default was put in its place and saved. The
    // second start finds those files and reports Loaded for the same keys.
    for (const char* key : {"Finans", "Ayarlar", "Profil"}) EXPECT_EQ(first->keyState(key), KeyState::Default) << key;
    // These keys get no file on a first start, so their state stays Missing even though the
    // members in memory are usable.
    for (const char* key : {"Araclar", "licenses", "Etkinlikler", "Istatistik", "Basarimlar", "bedavalar", "GirOdul"})
        EXPECT_EQ(first->keyState(key), KeyState::Missing) << key;

    // Taken before the second store is built; anything that store writes shows up as a changed
    // entry.
    const auto before = Stamps();
    UserBase* second = NewStore();
    EXPECT_EQ(Stamps(), before) << "the second start rewrote a file";
    EXPECT_EQ(second->profile->display_name, first->profile->display_name);
    EXPECT_EQ(RecordJson::From(second->options), RecordJson::From(first->options));
    for (const char* key : {"Finans", "Ayarlar", "Profil"}) EXPECT_EQ(second->keyState(key), KeyState::Loaded) << key;
}

TEST_F(UserBaseLoadTest, FullProfileLoadsLicensedAfterLicencesSpecsAndCatalogueFlags) {
    SaveFullProfile();
    UserBase* ub = NewStore();
    EXPECT_EQ(ub->finance.money, 4321);
    EXPECT_EQ(ub->finance.gold, 17);
    // The line below indexes element 0, so the test has to stop here if the car did not load.
    ASSERT_EQ(ub->vehicleInventory.vehicles.size(), 1u);
    // The inventory loads before the licences; the flag still reflects the loaded licence.
    EXPECT_TRUE(ub->vehicleInventory.vehicles[0].licensed);
    // The load applies the stored upgrade to the catalogue's car, which is why the spec is checked
    // there and not on the inventory entry.
    const Vehicle* car = ub->vehicleDB()->vehiclesById.at("ArvenaBastion");
    EXPECT_EQ(car->currentSpec.technicSpec.maxSpeed, car->upgrades[1].technicSpec.maxSpeed);
    // Guards the check above: if upgrade 1 had the same top speed as the default spec, equality
    // would prove nothing.
    EXPECT_NE(car->currentSpec.technicSpec.maxSpeed, car->defaultSpecs.technicSpec.maxSpeed);
    EXPECT_TRUE(ub->licenseDB()->FindLicense(VehicleClass::GroupB)->completed);
    EXPECT_FALSE(ub->licenseDB()->FindLicense(VehicleClass::Rally2WD)->completed);
    EXPECT_TRUE(ub->careerDB()->FindSeason("S1")->completed);
    EXPECT_FALSE(ub->careerDB()->FindSeason("S2")->completed);
    // Achievements and free offers load at start-up and mirror into the catalogue.
    EXPECT_EQ(ub->userAchievements, std::vector<std::string>{"a2"});
    EXPECT_FALSE(ub->achievementsDB()->achievementById.at("a1")->completed);
    EXPECT_TRUE(ub->achievementsDB()->achievementById.at("a2")->completed);
    EXPECT_EQ(ub->usedFreeProducts, std::vector<int>{static_cast<int>(FreeOperation::Youtube)});
    EXPECT_EQ(ub->dailyRewardsClaimedDay, 3);
    EXPECT_EQ(ub->dailyRewardsLastClaimTime, 1700000000);
    EXPECT_EQ(ub->statics.totalPlayed, 9);
    for (const char* key : {"Finans", "Araclar", "licenses", "Etkinlikler", "Istatistik", "Basarimlar", "bedavalar",
                            "GirOdul", "GirOdulAldiZaman"})
        EXPECT_EQ(ub->keyState(key), KeyState::Loaded) << key;
}

TEST_F(UserBaseLoadTest, DamagedKeyIsMovedAsideAndGetsItsDefaultWhileTheOthersLoad) {
    using Damage = std::function<void(const fs::path&)>;
    // Cuts the last three bytes. The file must hold at least three, since the unsigned subtraction
    // would wrap around and substr would keep everything.
    const Damage truncated = [](const fs::path& p) {
        std::string b = ReadFileText(p);
        WriteAll(p, b.substr(0, b.size() - 3));
    };
    // XOR with a non-zero value changes the byte whatever it was, and the length stays the same,
    // so only a check of the content can notice it.
    const Damage checksum = [](const fs::path& p) {
        std::string b = ReadFileText(p);
        b.back() = static_cast<char>(b.back() ^ 0x5A);
        WriteAll(p, b);
    };
    const Damage magic = [](const fs::path& p) {
        std::string b = ReadFileText(p);
        b[0] = 'X';
        WriteAll(p, b);
    };
    const Damage empty = [](const fs::path& p) { WriteAll(p, ""); };
    // The path still exists but can no longer be read as a file, and moving it aside has to work
    // for a folder too.
    const Damage directory = [](const fs::path& p) {
        fs::remove(p);
        fs::create_directory(p);
    };
    struct Case {
        const char* key;
        const char* damage;
        Damage apply;
        // The store is passed in because the default money is read from it instead of being
        // repeated here as a number.
        std::function<void(Summary&, const UserBase&)> expect;  // turns the full summary into the expected one
    };
    const Case cases[] = {
        {"Finans", "truncated", truncated, [](Summary& s, const UserBase& ub) { s.money = ub.defaultMoney(); }},
        {"Araclar", "wrong checksum", checksum, [](Summary& s, const UserBase&) { s.cars = 0; }},
        {"licenses", "wrong magic", magic, [](Summary& s, const UserBase&) { s.licence = false; }},
        {"Etkinlikler", "zero length", empty, [](Summary& s, const UserBase&) { s.events = 0; }},
        {"Istatistik", "directory", directory, [](Summary& s, const UserBase&) { s.played = 0; }},
        {"Basarimlar", "truncated", truncated, [](Summary& s, const UserBase&) { s.achievements = 0; }},
    };
    SaveFullProfile();
    // The copy lies outside the saves folder, so clearing that folder for a case does not touch
    // it.
    const fs::path full = dir->path() / "full";
    fs::copy(SavesDir(), full);
    // The undamaged result is money 4321, one car, licence true, one season, 9 played and one
    // achievement. For the damaged Araclar only the car count changes, to 0.
    const Summary good = Of(*NewStore());

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.damage);
        // Clears what the previous case left behind. fs::copy without an overwrite option throws
        // when a target file exists already.
        fs::remove_all(SavesDir());
        fs::copy(full, SavesDir());
        c.apply(SaveStore::Main().PathOf(c.key));

        UserBase* ub = NewStore();
        Summary expected = good;
        c.expect(expected, *ub);
        EXPECT_EQ(Of(*ub), expected);
        EXPECT_EQ(ub->keyState(c.key), KeyState::Quarantined);
        EXPECT_TRUE(fs::exists(SaveStore::Main().QuarantinePathOf(c.key)));
        EXPECT_EQ(ub->keyState("Ayarlar"), KeyState::Loaded);
        // The car's licensed flag follows from the licences, so losing that key also changes the
        // inventory, although Araclar itself loads well.
        if (std::string(c.key) == "licenses") {
            EXPECT_FALSE(ub->vehicleInventory.vehicles.at(0).licensed);
            EXPECT_FALSE(AnyLicenceCompleted(*ub));
        }
        if (std::string(c.key) == "Finans") {
            // The default money is saved at once, so the next start loads it.
            UserBase* next = NewStore();
            EXPECT_EQ(next->keyState("Finans"), KeyState::Loaded);
            EXPECT_EQ(next->finance.money, ub->defaultMoney());
        }
    }
}

TEST_F(UserBaseLoadTest, KeyTableWalkShowsMemoryAndStoredValues) {
    UserBase* ub = NewStore();
    const auto& keys = UserBase::ProfileKeys();
    // Must hold before the fixed index 13 and the last three entries are read below.
    ASSERT_EQ(keys.size(), 24u);
    EXPECT_EQ(keys.front(), "Finans");
    EXPECT_EQ(keys[13], "LastServicesSync");
    EXPECT_EQ((std::vector<std::string>(keys.end() - 3, keys.end())),
              (std::vector<std::string>{"sonAdCheck", "LastDownloadSummary", "Arkadaslar"}));

    // For a key with a member in UserBase the walk shows the live value, so 77 appears without a
    // save.
    ub->finance.money = 77;  // memory, not yet saved
    EXPECT_EQ(ub->KeyValueJson("Finans")["money"], 77);
    EXPECT_EQ(ub->KeyValueJson("Profil")["display_name"], ub->profile->display_name);
    EXPECT_TRUE(ub->KeyValueJson("resetlendi").is_null());
    EXPECT_TRUE(ub->KeyValueJson("owncrs").is_null());

    // Written straight to the store after ub was built, so the values below cannot come from its
    // start-up load.
    ASSERT_TRUE(SaveStore::Main().Save("owncrs", std::vector<std::string>{"x", "y"}));
    ASSERT_TRUE(SaveStore::Main().Save("uisd", std::string("{\"mni\":\"5\"}")));
    ASSERT_TRUE(SaveStore::Main().Save("Arkadaslar", 12));
    EXPECT_EQ(ub->KeyValueJson("owncrs"), nlohmann::ordered_json::array({"x", "y"}));
    EXPECT_EQ(ub->KeyValueJson("uisd"), "{\"mni\":\"5\"}");
    EXPECT_TRUE(ub->KeyValueJson("Arkadaslar").is_string()) << "a key of unknown type is shown as present, not read";
    EXPECT_TRUE(SaveStore::Main().Exists("Arkadaslar"));
    // The key was absent when ub started, yet it is Loaded now: a key's state is not fixed at
    // start-up.
    EXPECT_EQ(ub->keyState("owncrs"), KeyState::Loaded);
    EXPECT_EQ(ub->keyState("c"), KeyState::Missing);

    // A stored value that does not decode is moved aside and shows as null.
    ASSERT_TRUE(SaveStore::Main().Save("resetlendi", std::string("not a bool")));
    EXPECT_TRUE(ub->KeyValueJson("resetlendi").is_null());
    EXPECT_EQ(ub->keyState("resetlendi"), KeyState::Quarantined);
    // Covers stored, absent and quarantined keys alike: each must give JSON that can be written
    // out as text.
    for (const std::string& key : keys) EXPECT_NO_THROW(ub->KeyValueJson(key).dump()) << key;
}

TEST_F(UserBaseLoadTest, UnwritableDataDirectoryKeepsDefaultsInMemoryAndWarnsOnce) {
    // A plain file where the saves folder should be: nothing can be created under it.
    WriteAll(SavesDir(), "in the way");
    // The message component and the log capture must exist before the store is built, because the
    // first failed saves happen during its start-up.
    auto* top = GameObject::Create("Top")->AddComponent<TopMsgUI>();
    LogCapture log;
    UserBase* ub = NewStore();
    EXPECT_EQ(ub->finance.money, ub->defaultMoney());
    EXPECT_EQ(ub->profile->display_name.rfind("Player ", 0), 0u);
    EXPECT_EQ(ub->keyState("Finans"), KeyState::Missing) << "no default reached the disk";
    // A failed save is reported to the caller each time; only the message to the player is limited
    // to one.
    EXPECT_FALSE(ub->SaveLocalStatics());
    EXPECT_FALSE(ub->SaveLocalFinance());
    EXPECT_EQ(top->shownType(), TopMsgType::Error);
    EXPECT_EQ(log.Count("[message:error] Could not save your progress."), 1) << "one warning per session";
}
