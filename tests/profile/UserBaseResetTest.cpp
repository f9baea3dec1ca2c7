/*
 * Runs a player profile through its reset and through the one-time import of a sibling game's
 * saved progress, on real save files. The usual path is to get a store from NewStore, change its
 * records, call ResetProfile or OverrideDunemarkDrift, and then check both that store and a second
 * one, which loads what reached the disk. Both operations commit their changes as one transaction,
 * so two tests block the journal file and expect the old keys to survive. The store, the vehicle
 * and career catalogues and the save folder are shared state, which is why leftovers from one step
 * matter to the next.
 */
#include <fstream>
#include <map>
#include <optional>

#include "engine/boot/EngineSubsystems.h"
#include "foundation/Delegates.h"
#include "foundation/MarketBedava.h"
#include "frontend/TopMsgUI.h"
#include "foundation/ServiceUserProfile.h"
#include "race/GameManager.h"
#include "profile/RecordJson.h"
#include "tests/foundation/LogCapture.h"
#include "tests/profile/ProfileFixture.h"

namespace {

class UserBaseResetTest : public ProfileFixture {};

// The text is counted in the captured log, so its prefix and wording have to match the logged line
// exactly.
constexpr const char* kDeleted = "[message] Your game data has been deleted.";

}  // namespace

TEST_F(UserBaseResetTest, ResetKeepsOptionsAndStartsEverythingElseAfresh) {
    UserBase* ub = NewStore();
    ub->options.volume = 0.25f;
    ub->options.ctrl = Control::TiltManual;
    ASSERT_TRUE(ub->SaveLocalOptions());
    // The whole options record is taken as JSON, so the later comparison covers each serialised
    // option and not just the two changed above.
    const auto options = RecordJson::From(ub->options);
    ub->invites = {"inv1"};
    ASSERT_TRUE(ub->SaveLocalInvites());
    ub->finance = UserFinance(99999, 555);
    ASSERT_TRUE(ub->SaveLocalFinance());
    const Vehicle* car = ub->vehicleDB()->vehiclesById.at("KovanRook");
    ub->AddVehicleToInventory(car);
    ub->vehicleInventory.currentVehicleId = "KovanRook";
    ub->vehicleInventory.vehicles.back().lastUpgradeInd = 2;
    // The upgrade is applied to the catalogue entry too, because specs live there and not in the
    // inventory record. The ASSERT_NE below proves that upgrade 2 really changes the top speed;
    // without it, the check that the base spec is back could pass on a car that never changed.
    ub->vehicleDB()->UpdateSpecs("KovanRook", 2);
    ASSERT_TRUE(ub->SaveLocalVehicleInventory());
    ASSERT_NE(car->currentSpec.technicSpec.maxSpeed, car->defaultSpecs.technicSpec.maxSpeed);
    ub->LicenseCoursePassed(VehicleClass::Rally2WD, 1, 20.0f, CupType::Gold, true);
    ub->CompleteEvent("S2", "f1");
    ub->AddEventRank("f1", 1);
    ub->userAchievements = {"a1"};
    ub->RefreshAchievements();
    ub->ClaimDailyReward();
    ASSERT_TRUE(ub->SaveLocalAchievements() && ub->SaveLocalStatics());
    ub->UpdateLastServicesSync();
    SaveStore& store = SaveStore::Main();
    // These keys are written straight through the store because the calls above do not stand for
    // them. For the last three only their presence matters, so the value is simply true.
    ASSERT_TRUE(store.Save(UserBase::kRemoteUserKey, ub->remoteUser));
    ASSERT_TRUE(store.Save(UserBase::kServiceProfileKey, ServiceUserProfile{}));
    for (const char* key : {"sonAdCheck", "LastDownloadSummary", "Arkadaslar"}) ASSERT_TRUE(store.Save(key, true));
    ub->AddLocalFreeProduct(MarketBedava{"Rate"});
    const std::string oldName = ub->profile->display_name;
    // The licence and career flags sit in the catalogues, apart from the user's lists. They must
    // be on now, or finding them off after the reset would prove nothing.
    ASSERT_TRUE(AnyLicenceCompleted(*ub) && AnyCareerCompleted(*ub));
    // Guards the file list at the end: a key that was never written would also be missing after
    // the reset. When the profile gains a key, this count and that list have to be considered
    // together.
    ASSERT_EQ(SaveFiles().size(), 19u) << "every key the reset deletes or keeps is present";

    ub->ResetProfile();

    // The same checks run on the store that did the reset and on a new one. The list is built
    // before the first pass, so the new store has already loaded the files the reset left behind.
    for (const UserBase* s : {static_cast<const UserBase*>(ub), static_cast<const UserBase*>(NewStore())}) {
        SCOPED_TRACE(s == ub ? "after the reset" : "on the next start");
        EXPECT_EQ(RecordJson::From(s->options), options);
        EXPECT_EQ(s->finance.money, s->defaultMoney());
        EXPECT_EQ(s->finance.gold, s->defaultGold());
        EXPECT_TRUE(s->vehicleInventory.vehicles.empty());
        EXPECT_EQ(s->vehicleInventory.currentVehicleId, "");
        EXPECT_TRUE(s->userLicenses.empty());
        EXPECT_TRUE(s->userEvents.empty());
        EXPECT_TRUE(s->userEventRanks.empty());
        EXPECT_TRUE(s->userAchievements.empty());
        EXPECT_EQ(s->dailyRewardsClaimedDay, 0);
        EXPECT_FALSE(AnyLicenceCompleted(*s));
        EXPECT_FALSE(AnyCareerCompleted(*s));
        // An empty userAchievements list is not enough: the completed flag of the catalogue entry
        // has to be cleared as well.
        EXPECT_FALSE(s->achievementsDB()->achievementById.at("a1")->completed);
        EXPECT_TRUE(s->isProfileResetted());
        // With client_id back at 0 the profile counts as not logged in to the game server, and a
        // sync then ends without a request.
        EXPECT_EQ(s->profile->client_id, 0);
        EXPECT_EQ(s->profile->device_id, Device::deviceUniqueIdentifier());
    }
    EXPECT_EQ(ub->invites, std::vector<std::string>{"inv1"});
    // The pointer was taken before the reset, so the catalogue entry itself has to get its base
    // spec back in place.
    EXPECT_EQ(car->currentSpec.technicSpec.maxSpeed, car->defaultSpecs.technicSpec.maxSpeed) << "base spec back";
    // A result of 0 from rfind with start position 0 means that the name begins with this prefix.
    // The part after it has to differ from the old name.
    EXPECT_EQ(ub->profile->display_name.rfind("Player ", 0), 0u);
    EXPECT_NE(ub->profile->display_name, oldName);
    EXPECT_EQ(ub->keyState("Profil"), UserBase::KeyState::Default);
    // Every profile key is gone but the options and the invites, and the records the reset saves.
    EXPECT_EQ(SaveFiles(), (std::set<std::string>{"Ayarlar.sav", "davetler.sav", "licenses.sav", "Etkinlikler.sav",
                                                  "EtkinlikRank.sav", "Finans.sav", "Araclar.sav", "bedavalar.sav",
                                                  "Profil.sav", "resetlendi.sav"}));
}

TEST_F(UserBaseResetTest, TwoResetsWithinThreeSecondsShowTheMessageOnceThreeSecondsAfterTheSecond) {
    GameObject::Create("Top")->AddComponent<TopMsgUI>();
    UserBase* ub = NewStore();
    LogCapture log;
    ub->ResetProfile();
    Frames(100);  // 2 s
    EXPECT_EQ(log.Count(kDeleted), 0);
    ub->ResetProfile();
    // One frame is 0.02 s. The first reset's message would have been due 50 frames into this
    // stretch, the second's is due at frame 150. So the count is still 0 at frame 145 and 1 at
    // frame 155.
    Frames(145);  // 2.9 s after the second
    EXPECT_EQ(log.Count(kDeleted), 0) << "the first reset's call was cancelled";
    Frames(10);
    EXPECT_EQ(log.Count(kDeleted), 1);
    // Four more seconds show that the message does not repeat.
    Frames(200);
    EXPECT_EQ(log.Count(kDeleted), 1);
}

TEST_F(UserBaseResetTest, SiblingGameImport) {
    // One row of the import table. An empty optional means that the key is not written at all,
    // which is a different input from a key with unusable content. Ids in ownedBefore and
    // ownedAfter are catalogue ids, without the "dmd_" prefix the sibling game puts in front.
    struct Case {
        const char* name;
        std::optional<std::string> user;             // "uisd"
        std::optional<std::vector<std::string>> cars;  // "owncrs"
        std::optional<std::string> current;          // "c"
        std::vector<std::string> ownedBefore;
        std::optional<int> money;  // expected; none: the default money
        std::vector<std::string> ownedAfter;
        std::string currentAfter;
    };
    // Money comes from "mni", a number inside a string: "2500" gives 2500 and "-40" is taken as it
    // is, while "12abc", "1.5" and 99999999999, which exceeds a 32-bit int, leave the default.
    // Cars keep their listed order, an unknown id is skipped, and VireoLark, already owned in the
    // second row, is not added twice. A current car that is unknown or not owned leaves
    // currentVehicleId empty.
    const Case cases[] = {
        {"money and cars", R"({"mni":"2500","x":"y"})", std::vector<std::string>{"dmd_VireoLark", "dmd_KovanRook"},
         "dmd_KovanRook", {}, 2500, {"VireoLark", "KovanRook"}, "KovanRook"},
        {"owned car and unknown id", std::nullopt, std::vector<std::string>{"dmd_VireoLark", "nope", "dmd_ArvenaBastion"},
         "nope", {"VireoLark"}, std::nullopt, {"VireoLark", "ArvenaBastion"}, ""},
        {"current car not owned", std::nullopt, std::nullopt, "dmd_QuillonVantor", {}, std::nullopt, {}, ""},
        {"mni not an integer", R"({"mni":"12abc"})", std::nullopt, std::nullopt, {}, std::nullopt, {}, ""},
        {"mni a fraction", R"({"mni":"1.5"})", std::nullopt, std::nullopt, {}, std::nullopt, {}, ""},
        {"mni too large", R"({"mni":"99999999999"})", std::nullopt, std::nullopt, {}, std::nullopt, {}, ""},
        {"mni missing", R"({"money":"10"})", std::nullopt, std::nullopt, {}, std::nullopt, {}, ""},
        {"not json", "mni=10", std::nullopt, std::nullopt, {}, std::nullopt, {}, ""},
        {"negative mni", R"({"mni":"-40"})", std::nullopt, std::nullopt, {}, -40, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The marker from the previous row would stop this row's import, so each row starts with
        // an empty folder.
        std::filesystem::remove_all(SavesDir());
        SaveStore& store = SaveStore::Main();
        if (c.user) ASSERT_TRUE(store.Save("uisd", *c.user));
        if (c.cars) ASSERT_TRUE(store.Save("owncrs", *c.cars));
        if (c.current) ASSERT_TRUE(store.Save("c", *c.current));
        UserBase* ub = NewStore();
        for (const std::string& id : c.ownedBefore) ub->AddVehicleToInventory(ub->vehicleDB()->vehiclesById.at(id));

        ub->OverrideDunemarkDrift();

        EXPECT_EQ(ub->finance.money, c.money.value_or(ub->defaultMoney()));
        std::vector<std::string> owned;
        for (const UserVehicle& v : ub->vehicleInventory.vehicles) owned.push_back(v.vehicleId);
        EXPECT_EQ(owned, c.ownedAfter);
        EXPECT_EQ(ub->vehicleInventory.currentVehicleId, c.currentAfter);
        // The sibling keys go and the marker is set even when the content was unusable, as in the
        // "not json" row, so bad data is not tried again on a later start.
        for (const char* key : {"uisd", "owncrs", "c"}) EXPECT_FALSE(store.Exists(key)) << key;
        EXPECT_TRUE(store.Exists("DMD_Overrided"));
        // What the import did is on disk.
        UserBase* next = NewStore();
        EXPECT_EQ(next->finance.money, ub->finance.money);
        EXPECT_EQ(next->vehicleInventory.vehicles.size(), c.ownedAfter.size());
    }

    // Once imported, never again: the sibling keys stay untouched.
    UserBase* ub = NewStore();
    // The files of the last row are still on disk: the marker is set and the money is -40. A
    // second import would turn it into 1, so an unchanged value shows that the marker was
    // respected.
    const int money = ub->finance.money;
    ASSERT_TRUE(SaveStore::Main().Save("uisd", std::string(R"({"mni":"1"})")));
    ASSERT_TRUE(SaveStore::Main().Save("owncrs", std::vector<std::string>{"dmd_QuillonVantor"}));
    ub->OverrideDunemarkDrift();
    EXPECT_EQ(ub->finance.money, money);
    EXPECT_FALSE(ub->HasVehicle("QuillonVantor"));
    EXPECT_TRUE(SaveStore::Main().Exists("uisd"));
}

TEST_F(UserBaseResetTest, ImportedCarsGetTheirFreeStylesAndCatalogueLevel) {
    SaveStore::Main().Save("owncrs", std::vector<std::string>{"dmd_KovanRook"});
    UserBase* ub = NewStore();
    ub->OverrideDunemarkDrift();
    const Vehicle* car = ub->vehicleDB()->vehiclesById.at("KovanRook");
    ASSERT_EQ(ub->vehicleInventory.vehicles.size(), 1u);
    const UserVehicle& v = ub->vehicleInventory.vehicles[0];
    // The expected styles are collected in catalogue order, and the comparison with the imported
    // car's list depends on that order.
    std::vector<std::string> free;
    for (const VehicleStyle& s : car->stickers)
        if (s.price == 0) free.push_back(s.id);
    EXPECT_EQ(v.stickers, free);
    EXPECT_EQ(v.currentLevel, car->level);
    EXPECT_EQ(v.lastUpgradeInd, -1);
    // An empty id gives null. A prefixed id gives the catalogue's own entry, not a copy, as the
    // pointer comparison shows.
    EXPECT_EQ(ub->ConvertDMDVehicle(""), nullptr);
    EXPECT_EQ(ub->ConvertDMDVehicle("dmd_KovanRook"), car);
}

TEST_F(UserBaseResetTest, ResetThatCannotBeCommittedLeavesTheOldProfileOnDiskAndWarnsOnce) {
    UserBase* ub = NewStore();
    ub->finance = UserFinance(12345, 6);
    ASSERT_TRUE(ub->SaveLocalFinance());
    ub->AddVehicleToInventory(ub->vehicleDB()->vehiclesById.at("VireoLark"));
    ASSERT_TRUE(ub->SaveLocalVehicleInventory());
    ub->CompleteEvent("S1", "e1");
    const std::string name = ub->profile->display_name;
    // Maps each save file's name to its raw bytes. Comparing two such maps reveals a changed value
    // as well as an added or removed file; binary mode keeps the bytes free of newline
    // translation.
    auto files = [&] {
        std::map<std::string, std::string> bytes;
        for (const std::string& f : SaveFiles()) {
            std::ifstream in(SavesDir() / f, std::ios::binary);
            bytes[f] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return bytes;
    };
    const auto before = files();
    // A folder where the commit writes its journal: the commit fails before anything is renamed.
    std::filesystem::create_directory(SavesDir() / "journal.txn.tmp");
    GameObject::Create("Top")->AddComponent<TopMsgUI>();
    LogCapture log;

    ub->ResetProfile();
    // Both resets fail, yet the error is expected once: a repeated failure does not warn again.
    ub->ResetProfile();

    EXPECT_EQ(log.Count("[message:error] Could not save your progress."), 1);
    // The blocking folder goes first, so that neither the file comparison nor the next store meets
    // it.
    std::filesystem::remove(SavesDir() / "journal.txn.tmp");
    EXPECT_EQ(files(), before) << "a key changed although the reset was not committed";
    UserBase* next = NewStore();
    EXPECT_EQ(next->finance.money, 12345);
    EXPECT_EQ(next->vehicleInventory.vehicles.size(), 1u);
    EXPECT_EQ(next->profile->display_name, name);
    EXPECT_FALSE(next->isProfileResetted());
}

TEST_F(UserBaseResetTest, ImportThatCannotBeCommittedChangesNoKey) {
    SaveStore& store = SaveStore::Main();
    ASSERT_TRUE(store.Save("uisd", std::string(R"({"mni":"777"})")));
    ASSERT_TRUE(store.Save("owncrs", std::vector<std::string>{"dmd_VireoLark"}));
    UserBase* ub = NewStore();
    // Names are enough here, because the import that succeeds further down proves that the values
    // of the sibling keys survived.
    const std::set<std::string> before = SaveFiles();
    std::filesystem::create_directory(SavesDir() / "journal.txn.tmp");
    ub->OverrideDunemarkDrift();
    std::filesystem::remove(SavesDir() / "journal.txn.tmp");
    EXPECT_EQ(SaveFiles(), before);
    EXPECT_TRUE(store.Exists("uisd") && store.Exists("owncrs")) << "the sibling keys are deleted only with the import";
    EXPECT_FALSE(store.Exists("DMD_Overrided"));
    // The next start imports it whole.
    UserBase* next = NewStore();
    // The failed attempt left no marker, so the import can run again and applies money and car
    // together.
    next->OverrideDunemarkDrift();
    EXPECT_EQ(next->finance.money, 777);
    EXPECT_TRUE(next->HasVehicle("VireoLark"));
    // A third store that runs no import still finds 777, so the amount was saved and not just held
    // in memory.
    EXPECT_EQ(NewStore()->finance.money, 777);
}

// The store as the game manager's player layer: the reset shows the manager's loading messages.
TEST_F(UserBaseResetTest, ManagerResetShowsTheLoadingMessagesInOrder) {
    EngineSubsystems::Start({});
    GameContent& content = GameContent::Install(RALLY_CONTENT_DIR);
    // Content state is shared through static calls, so it is reset here and again at the end to
    // keep other tests from seeing this one's changes.
    GameContent::ResetState();
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->allSettings = content.NewSettings();
    Frames(1);
    ASSERT_TRUE(gm->Ready());
    std::vector<std::string> shown;
    int key;
    Delegates::OnSomethingLoading.Subscribe(&key, [&](bool on, std::string msg, std::string, float, bool, float) {
        // Hiding the overlay uses the same delegate with on set to false; those calls are left out
        // so that the list holds just the messages shown.
        if (on) shown.push_back(msg);
    });
    gm->finance.money = 1;
    gm->ResetProfile();
    // The messages arrive over time. These frames cover 4 s, past the 3 s delay of the deletion
    // message.
    Frames(200);
    EXPECT_EQ(shown, (std::vector<std::string>{"Deleting data...", "Creating new profile..."}));
    EXPECT_EQ(gm->finance.money, gm->defaultMoney());
    GameContent::ResetState();
}
