// The sync with the loopback game server, the cached server copy with its summary and its saved
// form, and the download of the copy over the local progress.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/save/SaveStore.h"
#include "foundation/CareerDB.h"
#include "foundation/Custom.h"
#include "foundation/Season.h"
#include "foundation/Vehicle.h"
#include "foundation/VehicleDB.h"
#include "profile/RecordJson.h"
#include "tests/foundation/LogCapture.h"
#include "tests/profile/RemoteFixture.h"

namespace {

using ojson = nlohmann::ordered_json;

// ordered_json keeps insertion order, so comparing this list checks the order of the members as
// well as their presence.
std::vector<std::string> Members(const ojson& j) {
    std::vector<std::string> names;
    for (auto it = j.begin(); it != j.end(); ++it) names.push_back(it.key());
    return names;
}

// Starts each test logged in to the loopback server, with two seasons and two cars at hand whose
// upgrades have a visible effect. The helpers build local progress, capture it as JSON and fetch
// it back, so a test can compare progress before and after a round trip.
class UserBaseSyncTest : public RemoteFixture {
protected:
    void SetUp() override {
        RemoteFixture::SetUp();
        // A failed ASSERT in the base SetUp leaves just that function, so without this check the
        // set-up would go on with a manager that may not be ready.
        if (HasFatalFailure()) return;
        FirstLogin();
        season = gm->careerDB()->Seasons.at(0);
        otherSeason = gm->careerDB()->Seasons.at(1);
        // Two cars whose upgrades change their spec.
        for (const Vehicle* v : gm->vehicleDB()->vehicleList) {
            if (!v || cars.size() == 2) continue;
            // Upgrade 1 is applied on trial, and a car whose top speed stays the same is passed
            // over, since its spec could not show whether an upgrade was kept or dropped.
            // ResetSpecs below takes the trials back.
            gm->vehicleDB()->UpdateSpecs(v->vehicleId, 1);
            if (v->currentSpec.technicSpec.maxSpeed != v->defaultSpecs.technicSpec.maxSpeed) cars.push_back(v);
        }
        gm->vehicleDB()->ResetSpecs();
        ASSERT_EQ(cars.size(), 2u);
    }

    /// Local progress: money, a completed event, a completed licence, an upgraded car and a
    /// track's statistics.
    void MakeProgress(int money, Season* s, VehicleClass licence, const Vehicle* car, int upgrade) {
        // Gold is a hundredth of the money in whole numbers: 50000 gives 500 and 700 gives 7, so
        // two calls with such amounts differ in both.
        gm->finance = UserFinance(money, money / 100);
        gm->SaveLocalFinance();
        gm->CompleteEvent(s->id, s->careerEvents.at(0).id);
        gm->LicenseCoursePassed(licence, 1, 10.0f, CupType::Gold, true);
        gm->AddVehicleToInventory(car);
        gm->vehicleInventory.currentVehicleId = car->vehicleId;
        // The last entry is the car just added, so the caller has to pass a car that is not yet
        // owned. The upgrade goes both into the inventory record, which is saved, and into the
        // catalogue's spec, which is not part of that record.
        gm->vehicleInventory.vehicles.back().lastUpgradeInd = upgrade;
        gm->vehicleDB()->UpdateSpecs(car->vehicleId, upgrade);
        gm->SaveLocalVehicleInventory();
    }
    /// The progress that travels with a download, as one JSON value.
    /// (The cars' licence flags are left out: they are derived from the licences at load.)
    ojson Progress() const {
        // Statistics stay out of this value because a download merges them with the local ones
        // instead of replacing them.
        ojson inventory = RecordJson::From(gm->vehicleInventory);
        for (ojson& v : inventory["vehicles"]) v.erase("licensed");
        return ojson{{"finance", RecordJson::From(gm->finance)},
                     {"events", RecordJson::From(gm->userEvents)},
                     {"licenses", RecordJson::From(gm->userLicenses)},
                     {"inventory", inventory}};
    }
    /// Reads the copy, then downloads it.
    void Download() {
        // The copy is waited for first, so OverrideProgress finds it in memory and applies it
        // within the call. Without a copy it would start a read of its own and return before
        // anything changed.
        bool read = false;
        gm->GetRemoteProgress([&] { read = true; });
        ASSERT_TRUE(RunUntil([&] { return read; }));
        gm->OverrideProgress();
    }

    Season* season = nullptr;
    Season* otherSeason = nullptr;
    std::vector<const Vehicle*> cars;
};

TEST_F(UserBaseSyncTest, RequestCarriesTheGroupsAskedFor) {
    // The groups given to the sync and the member names its request must hold, in the order they
    // are sent.
    struct Case {
        const char* name;
        std::optional<std::vector<SyncDataType>> groups;
        std::vector<std::string> members;
    };
    // Profile, "s", "v" and "bundle" travel in all three cases. In the last one licences are asked
    // for before finance, yet finance is sent first: the request has an order of its own.
    const std::vector<Case> cases = {
        {"tracks and daily rewards add nothing",
         std::vector<SyncDataType>{SyncDataType::Tracks, SyncDataType::DailyRewards},
         {"profile", "s", "v", "bundle"}},
        {"no list means all",
         std::nullopt,
         {"profile", "finance", "vehicle_inventory", "statics", "events", "eventRanks", "licenses", "s", "v", "bundle"}},
        {"finance and licences", std::vector<SyncDataType>{SyncDataType::Licenses, SyncDataType::Finance},
         {"profile", "finance", "licenses", "s", "v", "bundle"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counting from here leaves earlier requests out and shows that one sync sends exactly one
        // request.
        const size_t before = server->RequestsTo(kSync).size();
        ASSERT_TRUE(SyncAndWait(ServerSyncType::Read, c.groups));
        const auto syncs = server->RequestsTo(kSync);
        ASSERT_EQ(syncs.size(), before + 1);
        EXPECT_TRUE(syncs.back().tokenValid);
        EXPECT_EQ(Members(syncs.back().data), c.members);
        EXPECT_EQ(syncs.back().data["s"], "Read");
        EXPECT_EQ(syncs.back().data["profile"]["client_id"], 1001);
    }
}

TEST_F(UserBaseSyncTest, LicencesTravelAsAListInTheMapsOrder) {
    // GroupB is passed first on purpose. The list follows the map's key order, so Rally2WD must
    // still come out in front; a list in order of completion would fail here.
    gm->LicenseCoursePassed(VehicleClass::GroupB, 1, 10.0f, CupType::Gold, true);
    gm->LicenseCoursePassed(VehicleClass::Rally2WD, 1, 12.0f, CupType::Silver, false);
    ASSERT_TRUE(SyncAndWait(ServerSyncType::Write, std::vector<SyncDataType>{SyncDataType::Licenses}));
    const ojson sent = server->RequestsTo(kSync).back().data["licenses"];
    ASSERT_TRUE(sent.is_array()) << server->RequestsTo(kSync).back().data.dump();
    ASSERT_EQ(sent.size(), 2u);
    // An enum travels as an object whose "value__" member holds its number, not as a bare number
    // or a name.
    EXPECT_EQ(sent[0]["vehicleClass"], ojson({{"value__", static_cast<int>(VehicleClass::Rally2WD)}}));
    EXPECT_EQ(sent[1]["vehicleClass"], ojson({{"value__", static_cast<int>(VehicleClass::GroupB)}}));
}

TEST_F(UserBaseSyncTest, WriteStampsAndSavesTheLastSyncReadDoesNot) {
    for (ServerSyncType type : {ServerSyncType::Read, ServerSyncType::Write}) {
        SCOPED_TRACE(type == ServerSyncType::Write ? "Write" : "Read");
        // An old stamp is put into memory and onto the disk, so that a read can be seen to leave
        // both alone and a write to change both.
        gm->profile->last_sync = 5;
        ASSERT_TRUE(gm->SaveLocalProfile());
        int actions = 0;
        const size_t before = overlay.size();
        gm->SendSyncServer(type, std::nullopt, false, [&] { ++actions; });
        // The overlay's history may already end with a hide, so the wait asks for a new entry that
        // hides it. Without the size check it could end before the sync had done anything.
        ASSERT_TRUE(RunUntil([&] { return overlay.size() > before && !overlay.back().show; }));
        EXPECT_EQ(actions, 1);
        if (type == ServerSyncType::Write) {
            // Two units of tolerance allow for the time that passes between the stamp and this
            // check.
            EXPECT_NEAR(static_cast<double>(gm->profile->last_sync), static_cast<double>(Custom::UtcTimestampNow()), 2);
            EXPECT_EQ(StoredProfile().last_sync, gm->profile->last_sync);
        } else {
            EXPECT_EQ(gm->profile->last_sync, 5);
            EXPECT_EQ(StoredProfile().last_sync, 5);
        }
    }
}

TEST_F(UserBaseSyncTest, FailedSyncRepliesKeepTheCachedCopy) {
    MakeProgress(1234, season, VehicleClass::Rally2WD, cars[0], 1);
    ASSERT_TRUE(SyncAndWait(ServerSyncType::Write));
    ASSERT_TRUE(SyncAndWait(ServerSyncType::Read));
    // Writing and then reading fills the copy with real progress. Against an empty copy, a failed
    // reply that wiped it could go unnoticed.
    const ojson cached = RecordJson::From(gm->remoteUser);
    for (LoopbackReply reply : {LoopbackReply::WrongToken(), LoopbackReply::Garbage(), LoopbackReply::Status500(),
                                LoopbackReply::ErrorCode("KULLANICI_BULUNAMADI")}) {
        top->Hide();
        int actions = 0;
        server->ScriptReply(kSync, reply);
        const size_t before = overlay.size();
        gm->SendSyncServer(ServerSyncType::Read, std::nullopt, false, [&] { ++actions; });
        // A failed sync does not run the action, so the hidden overlay is the sign that it has
        // ended.
        ASSERT_TRUE(RunUntil([&] { return overlay.size() > before && !overlay.back().show; }));
        EXPECT_EQ(actions, 0);
        // Wrong token, unreadable body, server error and error code are all treated alike: the
        // copy stays as it was, member for member.
        EXPECT_EQ(RecordJson::From(gm->remoteUser), cached);
        EXPECT_EQ(top->shownText(), "") << "the sync shows nothing";
    }
}

TEST_F(UserBaseSyncTest, SyncWithoutServerLoginEndsAtOnce) {
    // A client_id of 0 stands for no server login. The sync must still signal its end, or callers
    // waiting for it would hang, but it sends no request.
    gm->profile->client_id = 0;
    const size_t before = server->RequestsTo(kSync).size();
    ASSERT_TRUE(SyncAndWait(ServerSyncType::Write));
    EXPECT_EQ(server->RequestsTo(kSync).size(), before);
}

TEST_F(UserBaseSyncTest, UploadThenDownloadBringsBackTheUploadedProgress) {
    MakeProgress(50000, season, VehicleClass::Rally2WD, cars[0], 1);
    const ojson uploaded = Progress();
    ASSERT_TRUE(SyncAndWait(ServerSyncType::Write));

    // The device's progress changes after the upload.
    MakeProgress(700, otherSeason, VehicleClass::GroupB, cars[1], 1);
    // Makes sure that the second progress differs, since otherwise the download would have nothing
    // to bring back.
    ASSERT_NE(Progress(), uploaded);
    const int64_t localLastSync = gm->profile->last_sync;

    Download();
    EXPECT_EQ(Progress(), uploaded);
    // The catalogue shows the downloaded progress only.
    EXPECT_TRUE(season->careerEvents.at(0).completed);
    EXPECT_FALSE(otherSeason->careerEvents.at(0).completed);
    EXPECT_TRUE(gm->licenseDB()->FindLicense(VehicleClass::Rally2WD)->completed);
    EXPECT_FALSE(gm->licenseDB()->FindLicense(VehicleClass::GroupB)->completed);
    // The downloaded car on its upgrade, the other one back on its base spec.
    const Vehicle* upgraded = cars[0];
    const Vehicle* dropped = cars[1];
    // The same holds for specs: cars[0] gets its upgrade back, and cars[1], no longer in the
    // inventory, must not keep the one it had.
    EXPECT_NE(upgraded->currentSpec.technicSpec.maxSpeed, upgraded->defaultSpecs.technicSpec.maxSpeed);
    EXPECT_EQ(dropped->currentSpec.technicSpec.maxSpeed, dropped->defaultSpecs.technicSpec.maxSpeed);

    // All of it on the disk, read as the next start reads it.
    Object::Destroy(gm->gameObject());
    // Destruction is completed by running a frame; the new manager then has nothing but the files
    // to load from.
    Frames(1);
    StartManager();
    EXPECT_EQ(Progress(), uploaded);
    // The copy's profile is stamped, the local one is not.
    EXPECT_EQ(gm->profile->last_sync, localLastSync);
    // Loads the saved copy from the disk, as the new manager has not read one from the server.
    gm->GetRemoteUser();
    ASSERT_TRUE(gm->remoteUser.profile);
    EXPECT_NEAR(static_cast<double>(gm->remoteUser.profile->last_sync), static_cast<double>(Custom::UtcTimestampNow()), 2);
}

TEST_F(UserBaseSyncTest, DownloadWithoutACopyReadsFirst) {
    MakeProgress(4321, season, VehicleClass::Rally2WD, cars[0], 0);
    const ojson uploaded = Progress();
    ASSERT_TRUE(SyncAndWait(ServerSyncType::Write));
    gm->finance = UserFinance(1, 1);
    gm->remoteUser = RemoteUser();  // nothing read yet
    const size_t reads = server->RequestsTo(kSync).size();
    gm->OverrideProgress();
    // Read before any waiting: the call has only started the read, so the local money still
    // stands.
    EXPECT_EQ(gm->finance.money, 1) << "nothing applied before the copy is read";
    ASSERT_TRUE(RunUntil([&] { return gm->finance.money == 4321; }));
    // A single read is enough, and the waiting download then continues by itself without a second
    // call to OverrideProgress.
    EXPECT_EQ(server->RequestsTo(kSync).size(), reads + 1);
    EXPECT_EQ(server->RequestsTo(kSync).back().data["s"], "Read");
    EXPECT_EQ(Progress(), uploaded);
}

TEST_F(UserBaseSyncTest, CachedCopyHoldsRecordsOfItsOwn) {
    ASSERT_TRUE(SyncAndWait(ServerSyncType::Read));
    ASSERT_TRUE(gm->remoteUser.profile);
    // A shared record would let a change to the copy, such as the stamp a download puts on its
    // profile, show up in the local profile too.
    EXPECT_NE(gm->remoteUser.profile.get(), gm->profile.get());
    EXPECT_EQ(gm->remoteUser.profile->client_id, 1001);
}

// A reply whose finance is missing or unusable: the copy shows the defaults, and the download
// keeps the local money while it takes the rest.
TEST_F(UserBaseSyncTest, ReplyWithoutUsableFinanceKeepsTheLocalMoney) {
    const std::string event = season->careerEvents.at(0).id;
    const ojson events = ojson::array({{{"seasonId", season->id}, {"events", {event}}}});
    struct Case {
        const char* name;
        ojson data;
    };
    // Finance is missing in the first row. In the second, 5000000000 does not fit a 32-bit int,
    // and the whole member is refused, so the valid gold of 1 is not taken either. In the third it
    // has the wrong type. Events are sound in all three and must arrive.
    const std::vector<Case> cases = {
        {"no finance", {{"events", events}, {"diff_state", true}}},
        {"money out of range", {{"finance", {{"money", 5000000000LL}, {"gold", 1}}}, {"events", events}}},
        {"finance not an object", {{"finance", "lots"}, {"events", events}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gm->finance = UserFinance(777, 7);
        ASSERT_TRUE(gm->SaveLocalFinance());
        LogCapture log;
        server->ScriptReply(kSync, LoopbackReply::WithData(c.data));
        ASSERT_TRUE(SyncAndWait(ServerSyncType::Read));
        // This flag is what tells default amounts apart from received ones. Without it the
        // download could write the default money over the local 777.
        EXPECT_TRUE(gm->remoteUser.financeAbsent);
        EXPECT_EQ(gm->remoteUser.finance.money, gm->defaultMoney());
        EXPECT_EQ(gm->remoteDataSummary.money, gm->defaultMoney());
        gm->OverrideProgress();
        EXPECT_EQ(gm->finance.money, 777);
        EXPECT_EQ(gm->finance.gold, 7);
        UserFinance stored;
        // Loaded straight from the store, to show that the saved finance kept its amount and not
        // just the record in memory.
        ASSERT_TRUE(SaveStore::Main().Load(UserBase::kFinanceKey, stored).ok());
        EXPECT_EQ(stored.money, 777);
        ASSERT_EQ(gm->userEvents.size(), 1u) << "the rest is downloaded";
        EXPECT_EQ(gm->userEvents[0].seasonId, season->id);
        // A missing member is no error, so a log line naming finance is expected just for the two
        // rows that sent one.
        if (c.data.contains("finance")) {
            bool logged = false;
            for (const auto& l : log.lines) logged |= l.text.find("\"finance\"") != std::string::npos;
            EXPECT_TRUE(logged) << "the refused member is logged";
        }
    }
}

TEST_F(UserBaseSyncTest, DownloadRaisesBestsAndNeverTheDriftTotals) {
    StatNode& local = gm->statics.trackStats.emplace_back("Forest").stats;
    // The values are total drift, best drift, best time and total distance, in this order.
    local = StatNode{1000, 100, 50, 0};
    gm->statics.allTimeStats = StatNode{3000, 100, 50, 12};
    ASSERT_TRUE(gm->SaveLocalStatics());
    UserStatics remote;
    remote.trackStats.emplace_back("Forest").stats = StatNode{9000, 80, 40, 0};  // better time, worse drift
    remote.trackStats.emplace_back("Desert").stats = StatNode{500, 300, 70, 0};  // a track raced elsewhere
    remote.allTimeStats = StatNode{9500, 300, 40, 99};
    // Statistics are encoded in the server's own form and parsed again, so the scripted reply has
    // the shape a real one has.
    server->ScriptReply(kSync, LoopbackReply::WithData({{"statics", ojson::parse(ServerJson::Encode(remote))}}));
    ASSERT_TRUE(SyncAndWait(ServerSyncType::Read));
    gm->OverrideProgress();

    const UserStatics& s = gm->statics;
    const auto find = [&](const std::string& track) -> const StatNode* {
        for (const TrackStat& t : s.trackStats)
            if (t.track == track) return &t.stats;
        return nullptr;
    };
    ASSERT_TRUE(find("Forest") && find("Desert"));
    // Bests are merged one by one: Forest takes the time 40 over 50 but keeps its drift of 100
    // over 80.
    EXPECT_FLOAT_EQ(find("Forest")->bestTime, 40);
    EXPECT_FLOAT_EQ(find("Forest")->bestDrift, 100);
    EXPECT_FLOAT_EQ(find("Forest")->totalDrift, 1000);
    EXPECT_FLOAT_EQ(find("Desert")->bestTime, 70);
    EXPECT_FLOAT_EQ(find("Desert")->bestDrift, 300);
    // Desert is new here and brings its bests along, but its remote total of 500 is not taken
    // over.
    EXPECT_FLOAT_EQ(find("Desert")->totalDrift, 0);
    EXPECT_FLOAT_EQ(s.allTimeStats.bestTime, 40);
    EXPECT_FLOAT_EQ(s.allTimeStats.bestDrift, 300);
    // Of the all-time figures the bests move to 40 and 300, while the local totals of 3000 and 12
    // stand against the remote 9500 and 99.
    EXPECT_FLOAT_EQ(s.allTimeStats.totalDrift, 3000);
    EXPECT_EQ(s.allTimeStats.totalDistance, 12);
    // A second download of the same copy changes nothing.
    const ojson once = RecordJson::From(gm->statics);
    gm->OverrideProgress();
    EXPECT_EQ(RecordJson::From(gm->statics), once);
}

TEST_F(UserBaseSyncTest, CopyWithoutEventsKeepsTheCareer) {
    gm->CompleteEvent(season->id, season->careerEvents.at(0).id);
    // The empty list must not be read as a career without events. Finance in the same reply is
    // applied, which proves that the download ran.
    server->ScriptReply(kSync, LoopbackReply::WithData({{"finance", {{"money", 10}, {"gold", 2}}}, {"events", ojson::array()}}));
    ASSERT_TRUE(SyncAndWait(ServerSyncType::Read));
    gm->OverrideProgress();
    EXPECT_EQ(gm->finance.money, 10);
    ASSERT_EQ(gm->userEvents.size(), 1u);
    EXPECT_TRUE(season->careerEvents.at(0).completed);
}

TEST_F(UserBaseSyncTest, DownloadRefreshesTheMoneyAndGoldLabels) {
    std::vector<PriceType> announced;
    // The handler writes into a local vector, so it is unsubscribed before the test ends.
    Delegates::OnFinanceChanged.Subscribe(this, [&](PriceType t) { announced.push_back(t); });
    server->ScriptReply(kSync, LoopbackReply::WithData({{"finance", {{"money", 10}, {"gold", 2}}}}));
    ASSERT_TRUE(SyncAndWait(ServerSyncType::Read));
    gm->OverrideProgress();
    Delegates::OnFinanceChanged.Unsubscribe(this);
    EXPECT_EQ(gm->finance.gold, 2);
    // Searching the list leaves the order and the number of announcements open; each currency just
    // has to appear.
    EXPECT_NE(std::find(announced.begin(), announced.end(), PriceType::Money), announced.end());
    EXPECT_NE(std::find(announced.begin(), announced.end(), PriceType::Gold), announced.end());
}

TEST_F(UserBaseSyncTest, SummaryListsTheCompletedLicenceNames) {
    RemoteUser copy;
    copy.profile = std::make_shared<UserProfile>();
    copy.profile->last_sync = 99;
    copy.finance = UserFinance(5, 6);
    copy.isDifferent = true;
    copy.events = {UserEvent("S1"), UserEvent("S2"), UserEvent("S3")};
    copy.vehicleInventory.vehicles.resize(2);
    for (VehicleClass cls : {VehicleClass::Rally2WD, VehicleClass::GroupB, VehicleClass::Rally4WD}) {
        UserLicense& l = copy.userLicenses[cls];
        l.vehicleClass = cls;
        l.completed = true;  // Rally4WD has no licence in the catalogue
    }
    // One summary object is filled three times, and the last check depends on what the second fill
    // left in it.
    GameDataSummary summary;
    summary.FromRemoteUser(copy, gm->licenseDB());
    // Names come from the licence catalogue in map order, joined by a comma. Rally4WD is completed
    // but has no catalogue entry, so it adds neither a name nor an empty place.
    EXPECT_EQ(summary.licenses, "Rookie, Legend");
    EXPECT_EQ(summary.money, 5);
    EXPECT_EQ(summary.gold, 6);
    // The counts are the sizes of the copy's lists: two default vehicles and three season records,
    // with no look at their content.
    EXPECT_EQ(summary.vehicleCount, 2);
    EXPECT_EQ(summary.eventCount, 3);
    EXPECT_TRUE(summary.isDifferent);
    EXPECT_EQ(summary.last_sync, 99);

    copy.userLicenses.at(VehicleClass::GroupB).completed = false;
    summary.FromRemoteUser(copy, gm->licenseDB());
    EXPECT_EQ(summary.licenses, "Rookie");
    // An empty map differs from a map without completed licences: the names are not rebuilt, so
    // "Rookie" from the fill before remains.
    copy.userLicenses.clear();
    summary.FromRemoteUser(copy, gm->licenseDB());
    EXPECT_EQ(summary.licenses, "Rookie") << "an empty map keeps the names";
}

// The copy as files written before the finance flag hold it.
struct OlderRemoteUser {
    std::shared_ptr<UserProfile> profile;
    UserFinance finance;
    std::vector<UserEvent> events;
    std::vector<UserEventRank> eventRanks;
    std::map<VehicleClass, UserLicense> userLicenses;
    VehicleInventory vehicleInventory;
    UserStatics statics;
    bool isDifferent = false;

    // The member names and their order make up the older layout on disk. There is no entry for the
    // finance flag, and adding one would make the test save the newer form.
    static constexpr auto Fields() {
        return std::tuple{MakeField("profile", &OlderRemoteUser::profile), MakeField("finance", &OlderRemoteUser::finance),
                          MakeField("events", &OlderRemoteUser::events),
                          MakeField("eventRanks", &OlderRemoteUser::eventRanks),
                          MakeField("userLicenses", &OlderRemoteUser::userLicenses),
                          MakeField("vehicleInventory", &OlderRemoteUser::vehicleInventory),
                          MakeField("statics", &OlderRemoteUser::statics),
                          MakeField("isDifferent", &OlderRemoteUser::isDifferent)};
    }
};

TEST_F(UserBaseSyncTest, SavedCopiesOfBothLayoutsLoad) {
    OlderRemoteUser older;
    older.profile = std::make_shared<UserProfile>();
    older.profile->last_sync = 42;
    older.finance = UserFinance(300, 4);
    ASSERT_TRUE(SaveStore::Main().Save(UserBase::kRemoteUserKey, older).ok());
    // The copy in memory is emptied before each load, so that the values checked must come from
    // the file.
    gm->remoteUser = RemoteUser();
    gm->GetRemoteUser();
    ASSERT_TRUE(gm->remoteUser.profile);
    EXPECT_EQ(gm->remoteUser.profile->last_sync, 42);
    EXPECT_EQ(gm->remoteUser.finance.money, 300);
    // A file without the flag loads with it off, so its 300 counts as money that was really
    // received.
    EXPECT_FALSE(gm->remoteUser.financeAbsent);
    // Loading also refills the summary, with no separate call.
    EXPECT_EQ(gm->remoteDataSummary.money, 300);
    EXPECT_EQ(gm->remoteDataSummary.last_sync, 42);

    // The flag is turned on to differ from its default, so finding it set after saving and loading
    // proves that the newer layout stores it.
    gm->remoteUser.financeAbsent = true;
    gm->SaveRemoteUser();
    gm->remoteUser = RemoteUser();
    gm->GetRemoteUser();
    EXPECT_TRUE(gm->remoteUser.financeAbsent);
    EXPECT_EQ(gm->remoteUser.finance.money, 300);

    // A file that is neither is moved aside.
    ASSERT_TRUE(SaveStore::Main().Save(UserBase::kRemoteUserKey, UserFinance(1, 2)).ok());
    gm->remoteUser = RemoteUser();
    gm->GetRemoteUser();
    EXPECT_FALSE(gm->remoteUser.profile);
    EXPECT_FALSE(SaveStore::Main().Exists(UserBase::kRemoteUserKey));
}

}  // namespace
