// The profile server: the login chain (services sign-in, then the server login), the sync of
// the progress with the server's copy, the cached copy with its summary, and the download of
// that copy over the local progress. Every wait of the login chain has a limit; every request
// is a signed form.
#include "profile/UserBase.h"

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/ServerJson.h"
#include "engine/save/SaveCodec.h"
#include "engine/save/SaveStore.h"
#include "engine/save/SaveTransaction.h"
#include "foundation/CareerDB.h"
#include "foundation/Custom.h"
#include "foundation/Delegates.h"
#include "foundation/License.h"
#include "foundation/LicenseDB.h"
#include "foundation/ServerForm.h"
#include "foundation/VehicleDB.h"
#include "frontend/TopMsgUI.h"
#include "race/GameManager.h"

namespace {

using ojson = nlohmann::ordered_json;
using DT = Custom::DebugType;

constexpr const char* kLoginPath = "/Profile/user_login.php";
constexpr const char* kSyncPath = "/Profile/user_sync.php";
constexpr float kOverlayAlpha = 0.9f;

// Any media other than GameServices is named "Code". The text goes into the log and also into the
// login form's "source" field, so changing it changes the request.
const char* MediaName(SocialMediaName media) {
    return media == SocialMediaName::GameServices ? "GameServices" : "Code";
}

const char* SyncTypeName(ServerSyncType type) { return type == ServerSyncType::Write ? "Write" : "Read"; }

float Now() { return Time::realtimeSinceStartup(); }

// The cached copy as files written before the finance flag hold it: the same fields without
// the last one.
struct RemoteUserWithoutFinanceFlag : RemoteUser {
    // The pointers name members of RemoteUser itself, so a decode fills the base part, which
    // GetRemoteUser then moves out through a base reference.
    static constexpr auto Fields() {
        return std::tuple{MakeField("profile", &RemoteUser::profile), MakeField("finance", &RemoteUser::finance),
                          MakeField("events", &RemoteUser::events), MakeField("eventRanks", &RemoteUser::eventRanks),
                          MakeField("userLicenses", &RemoteUser::userLicenses),
                          MakeField("vehicleInventory", &RemoteUser::vehicleInventory),
                          MakeField("statics", &RemoteUser::statics),
                          MakeField("isDifferent", &RemoteUser::isDifferent)};
    }
};

// Decodes a whole save payload as a T; false when it does not decode or bytes are left over.
template <class T>
bool DecodePayload(const std::string& payload, T& out, std::string& why) {
    SaveDecoder in(payload);
    // Decoding goes into a local value, so a failure leaves `out` untouched and sets only `why`.
    T value{};
    if (save_codec::Read(in, value) && in.remaining() != 0)
        in.Fail(std::to_string(in.remaining()) + " bytes left over after the value");
    if (in.failed()) {
        why = in.error();
        return false;
    }
    out = std::move(value);
    return true;
}

// A member of a reply's data object, or null.
const ojson* Member(const ojson& data, const char* name) {
    if (!data.is_object()) return nullptr;
    auto it = data.find(name);
    return it == data.end() ? nullptr : &*it;
}

// Decodes a reply member into `out`; false (logged) when it is missing or does not decode.
template <class T>
bool DecodeMember(const ojson& data, const char* name, T& out) {
    const ojson* j = Member(data, name);
    // A missing member returns without a log line; only one that is present but does not decode is
    // logged.
    if (!j) return false;
    std::string why;
    if (ServerJson::Decode(*j, out, &why)) return true;
    Custom::DebugLog(std::string("sunucu cevabindaki \"") + name + "\" okunamadi: " + why, DT::ServerSync);
    return false;
}

// The download keeps the better of two bests: the shorter time, the larger drift. The drift
// total is the sum of raced drift and stays as it is.
void RaiseBests(StatNode& node, float bestTime, float bestDrift) {
    node.SetBestTime(bestTime);
    // With a local best of 1200, a copy holding 900 changes nothing and one holding 1500 raises it
    // to 1500.
    if (bestDrift > node.bestDrift) node.bestDrift = bestDrift;
}

// Finds the entry whose `key` member equals the name, or appends one built from the name. The
// member pointer lets one search serve both mode and track entries. The reference points into the
// vector, and a later append to the same vector can invalidate it, so use it at once.
template <class S>
S& FindOrAdd(std::vector<S>& stats, const std::string& name, std::string S::*key) {
    for (S& s : stats)
        if (s.*key == name) return s;
    return stats.emplace_back(name);
}

}  // namespace

// ---- The login chain ----

void UserBase::ShowServerOverlay(const std::string& text, bool autoHide, float hideDelay) {
    Delegates::OnSomethingLoading.Raise(true, text, std::string(), kOverlayAlpha, autoHide, hideDelay);
}

void UserBase::HideServerOverlay() {
    Delegates::OnSomethingLoading.Raise(false, std::string(), std::string(), 1.0f, true, 5.0f);
}

// The common end of a login that stops early. Without the reset of loginInProgress, the guard in
// Login would turn down every later attempt.
void UserBase::EndLogin() {
    HideServerOverlay();
    loginInProgress = false;
}

// Starts the services sign-in and leaves the rest to CheckIfServiceLoginFinished, which polls for
// the outcome. loginAction runs once the services sign-in succeeded; syncAction is handed on to
// RemoteLogin and runs only after a first server login whose sync succeeds.
void UserBase::Login(SocialMediaName media, Action loginAction, Action syncAction) {
    Custom::DebugLog(std::string("LOGIN ") + MediaName(media) +
                     " CAGRILDI. loginInprogress: " + (loginInProgress ? "true" : "false"));
    // A call during a running login is dropped together with its two actions; neither is queued.
    if (loginInProgress) return;
    loginInProgress = true;
    ShowServerOverlay("Connecting to server...", true, 20.0f);
    if (media == SocialMediaName::GameServices && gameServices()) {
        // Decided before the sign-in starts and read after it, where the flag chooses whether
        // SyncScores runs.
        gameServices()->shouldSyncServices = Custom::IsPassTime(GetLastServicesSync(), servicesSyncTime());
        gameServices()->shouldGetFriends = false;
    }
    social.Login(media, {});
    StartCoroutine(CheckIfServiceLoginFinished(media, std::move(loginAction), std::move(syncAction)));
}

Routine UserBase::CheckIfServiceLoginFinished(SocialMediaName media, Action loginAction, Action syncAction) {
    // The limit becomes a fixed end time: started at 100 with a limit of 30, the wait ends at 130
    // at the latest.
    const float deadline = Now() + loginLimits.servicesSignIn;
    co_await WaitUntil{[this, media, deadline] { return social.isLoginFinished(media) || Now() >= deadline; }};
    // Asked again because the wait also ends at the deadline. A sign-in that is still open then
    // counts as failed.
    const bool finished = social.isLoginFinished(media);
    if (!finished)
        Custom::DebugLog(std::string(MediaName(media)) + " girisi zaman asimina ugradi", DT::ServerLogin);
    const bool signedIn = finished && social.isLoggedIn(media);
    Custom::DebugLog(std::string(MediaName(media)) + " LOGIN BITTI BAGLANDIK MI? " + (signedIn ? "true" : "false"));
    // Listeners hear of both outcomes, so this comes before the early return for a failed sign-in.
    Delegates::OnServiceLoggedIn.Raise(media, signedIn);
    if (!signedIn) {
        EndLogin();
        if (gameServices()) gameServices()->AbortLogin();
        co_return;
    }
    if (loginAction) loginAction();
    // Runs before the server login is started, and RemoteLogin holds its form back while
    // scoresSyncing is set.
    if (gameServices() && gameServices()->shouldSyncServices) SyncScores();
    loginCoroutine = StartCoroutine(RemoteLogin(social.serviceProfile(media), media, std::move(syncAction)));
}

// Checks whether a server login is needed and allowed, waits for the score sync, sends the form
// and takes over the profile in the reply. The parameters are values because the coroutine
// outlives the call that started it; references could dangle after the first suspension.
Routine UserBase::RemoteLogin(ServiceUserProfile serviceProfile, SocialMediaName media, Action syncAction) {
    // One deadline covers both waits below, so time spent on the score sync is taken from the time
    // left for the reply.
    const float deadline = Now() + loginLimits.loginRoutine;
    // A wait that ran out ends the login as a lost connection does.
    auto timedOut = [this](const char* what) {
        Custom::DebugLog(std::string("sunucu girisi zaman asimina ugradi: ") + what, DT::ServerLogin);
        if (TopMsgUI::Instance)
            TopMsgUI::Instance->Message(TopMsgType::Error, "CONNECTION ERROR", "Please check your internet connection.");
        EndLogin();
        if (gameServices()) gameServices()->AbortLogin();
    };

    if (!IsGsLoggedIn()) {
        EndLogin();
        Custom::DebugLog("RemoteLogin () Durduruldu, hicbir servise girmedi", DT::ServerLogin);
        co_return;
    }
    // This overlay is raised without auto-hide, so each way out from here has to hide it or hand
    // that on to SyncServer.
    ShowServerOverlay("Processing...Please wait...", false, 0.0f);
    if (!profile) profile = std::make_shared<UserProfile>();
    // Any one of three reasons is enough: no server login yet, no services id in the profile, or
    // the sync period has run out. A logged-in profile with an empty gs_id therefore still
    // connects, however recent its last sync.
    const bool due = !IsServerLoggedIn() || profile->gs_id.empty() ||
                     Custom::IsPassTime(profile->last_sync, serverSyncTime());
    if (!due) {
        EndLogin();
        Custom::DebugLog("sunucuya baglanmayacagiz, sync suresi dolmadi.", DT::ServerLogin);
        co_return;
    }
    if (media == SocialMediaName::GameServices) {
        // Fills only this coroutine's copy of the service profile, which is what the form sends.
        if (serviceProfile.email.empty() && gameServices()) {
            gameServices()->TryGetEmail();
            serviceProfile.email = gameServices()->profile.email;
        }
        // An empty gs_id passes, since such a profile is not tied to an account yet. With a
        // different id the login stops before anything is sent, so one account's progress is not
        // joined to another's.
        if (!profile->gs_id.empty() && profile->gs_id != serviceProfile.playerId) {
            // The profile belongs to another services account.
            if (!profile->gs_username.empty() && TopMsgUI::Instance)
                TopMsgUI::Instance->Message(TopMsgType::Error, "LOGIN ERROR",
                                            "You must login as %rep_me0% or reset you profile.", profile->gs_username);
            EndLogin();
            co_return;
        }
        // The name is filled in only when the ids match and the profile has none; an existing name
        // is not overwritten.
        if (profile->gs_id == serviceProfile.playerId && profile->gs_username.empty() && !serviceProfile.username.empty())
            profile->gs_username = serviceProfile.username;
    }

    co_await WaitWhile{[this, deadline] { return scoresSyncing && Now() < deadline; }};
    // The wait ends either way, so the flag tells a finished score sync from a deadline that ran
    // out.
    if (scoresSyncing) {
        timedOut("skor esitlemesi bitmedi");
        co_return;
    }

    Custom::DebugLog("RemoteLogin () Cagirildi", DT::ServerLogin);
    ServerForm form;
    form.AddField("client_id", profile->client_id);
    form.AddField("gs_id", profile->gs_id);
    form.AddField("device_id", profile->device_id);
    form.AddField("service_profile", serviceProfile);
    form.AddField("source", MediaName(media));
    form.AddField("v", appVersion());
    form.AddField("bundle", bundle());
    std::shared_ptr<HttpRequest> request = form.Send(kLoginPath, serverSignature(), DT::ServerLogin);
    if (!request) {
        EndLogin();
        co_return;
    }
    // The predicate holds a plain pointer: the frame keeps the request alive, and a lambda with
    // an owning capture inside a co_await expression is not safe with every compiler.
    const HttpRequest* pending = request.get();
    co_await WaitUntil{[pending, deadline] { return pending->isDone() || Now() >= deadline; }};
    // The request is asked rather than the clock, so a reply that arrives right at the deadline is
    // still used.
    if (!request->isDone()) {
        timedOut("cevap gelmedi");
        co_return;
    }

    // The reply is checked in steps: the transport first, then whether the body gives a response,
    // then the handshake. Nothing in the profile changes until all three have passed.
    if (CheckWWError(*request, DT::ServerLogin, true, true)) {
        EndLogin();
        co_return;
    }
    std::optional<ServerResponse> response = GetServerResponseObj(request->body());
    if (!response) {
        Custom::DebugLog("SUNUCUDAN CEVAP GELMEDi", DT::ServerLogin);
        EndLogin();
        co_return;
    }
    if (!CheckServerHandshake(*response, DT::ServerLogin)) {
        EndLogin();
        co_return;
    }

    // Taken before the profile is replaced below, so it tells the state before this login.
    const bool firstLogin = !IsServerLoggedIn();
    UserProfile received;
    DecodeMember(response->Data(), "profile", received);
    // A client_id of 0 counts as no profile: the local one is kept, nothing is saved and
    // OnLoggedIn is not raised.
    if (received.client_id != 0) {
        // The local stamp is carried over the reply's, so a login by itself does not count as a
        // sync in the due test above.
        received.last_sync = profile->last_sync;
        *profile = std::move(received);
        Delegates::OnLoggedIn.Raise(true);
        SaveLocalProfile();
    }
    // Only the flag is cleared here, not the overlay as EndLogin would do; the two branches below
    // see to the overlay.
    loginInProgress = false;
    co_await NextFrame{};
    // A first login goes on to read the server's copy, and SyncServer hides the overlay on each of
    // its exits. On a later login syncAction is not run.
    if (firstLogin) SendSyncServer(ServerSyncType::Read, std::nullopt, true, std::move(syncAction));
    else HideServerOverlay();
}

void UserBase::LogoutServer() { SaveLocalProfile(); }

// ---- The sync ----

ServerForm UserBase::BuildSyncForm(ServerSyncType syncType, const std::vector<SyncDataType>& groups) const {
    // All in the list selects every group. An empty list selects none, and the form then carries
    // just the profile and the three closing fields.
    auto has = [&](SyncDataType group) {
        for (SyncDataType g : groups)
            if (g == group || g == SyncDataType::All) return true;
        return false;
    };
    ServerForm form;
    form.AddField("profile", profile ? *profile : UserProfile());
    if (has(SyncDataType::Finance)) form.AddField("finance", finance);
    if (has(SyncDataType::Vehicles)) form.AddField("vehicle_inventory", vehicleInventory);
    if (has(SyncDataType::Statics)) form.AddField("statics", statics);
    if (has(SyncDataType::Events)) form.AddField("events", userEvents);
    if (has(SyncDataType::EventRanks)) form.AddField("eventRanks", userEventRanks);
    // The map is sent as a plain list. Its class key can be dropped because each record holds its
    // own vehicleClass, from which FillRemoteUser rebuilds the key.
    if (has(SyncDataType::Licenses)) {
        std::vector<UserLicense> licenses;
        licenses.reserve(userLicenses.size());
        for (const auto& [cls, license] : userLicenses) licenses.push_back(license);
        form.AddField("licenses", licenses);
    }
    form.AddField("s", SyncTypeName(syncType));
    form.AddField("v", appVersion());
    form.AddField("bundle", bundle());
    return form;
}

void UserBase::SendSyncServer(ServerSyncType syncType, std::optional<std::vector<SyncDataType>> groups, bool ilkGiris,
                              Action syncAction) {
    StartCoroutine(SyncServer(syncType, std::move(groups), ilkGiris, std::move(syncAction)));
}

// Refreshes only the cached copy and its summary. The local progress stays as it is until
// OverrideProgress is called.
void UserBase::GetRemoteProgress(Action action) {
    SendSyncServer(ServerSyncType::Read, std::nullopt, false, std::move(action));
}

// Read and Write take the same path: the form goes out and the reply refills the cached copy. Only
// a Write stamps the local profile. syncAction runs on success alone; on any failure it is
// dropped, and the cached copy stays as it was.
Routine UserBase::SyncServer(ServerSyncType syncType, std::optional<std::vector<SyncDataType>> groups, bool ilkGiris,
                             Action syncAction) {
    (void)ilkGiris;  // passed along by the callers; the sync is the same
    if (!IsServerLoggedIn()) {
        HideServerOverlay();
        Custom::DebugLog("KULLANICI GiRiS YAPMAMIS", DT::ServerSync);
        co_return;
    }
    // No list given means everything, while a list that is given but empty is kept as empty.
    ServerForm form = BuildSyncForm(syncType, groups.value_or(std::vector<SyncDataType>{SyncDataType::All}));
    // The HTTP client's own limits bound this wait.
    std::shared_ptr<HttpRequest> request = form.Send(kSyncPath, serverSignature(), DT::ServerSync);
    if (!request) {
        HideServerOverlay();
        co_return;
    }
    co_await request;

    if (CheckWWError(*request, DT::ServerSync, false, true)) {
        HideServerOverlay();
        co_return;
    }
    std::optional<ServerResponse> response = GetServerResponseObj(request->body());
    if (!response) {
        Custom::DebugLog("Sunucudan bos cevap geldi", DT::ServerSync);
        HideServerOverlay();
        co_return;
    }
    if (!CheckServerHandshake(*response, DT::ServerSync)) {
        HideServerOverlay();
        co_return;
    }

    // The order matters: the copy is filled first, then stored, and the summary is computed from
    // the new values.
    FillRemoteUser(response->Data());
    SaveRemoteUser();
    remoteDataSummary.FromRemoteUser(remoteUser, licenseDB());
    if (syncType == ServerSyncType::Write) {
        // Stamped only after the reply passed its checks, so a failed Write leaves the old time
        // and the next login can still find a sync due.
        profile->last_sync = Custom::UtcTimestampNow();
        SaveLocalProfile();
    }
    // Runs after the copy is complete, because the action may be OverrideProgress, which reads it.
    if (syncAction) syncAction();
    HideServerOverlay();
}

// Merges a reply into the cached copy. Groups missing from the reply keep their cached values,
// except finance, which falls back to the defaults and is flagged absent.
void UserBase::FillRemoteUser(const ojson& data) {
    UserFinance money;
    if (DecodeMember(data, "finance", money)) {
        remoteUser.finance = money;
        remoteUser.financeAbsent = false;
    } else {
        // No finance the download could trust: the copy shows the defaults and the download
        // leaves the local money alone.
        remoteUser.finance = UserFinance(defaultMoney(), defaultGold());
        remoteUser.financeAbsent = true;
    }
    DecodeMember(data, "vehicles", remoteUser.vehicleInventory);
    DecodeMember(data, "events", remoteUser.events);
    DecodeMember(data, "eventRanks", remoteUser.eventRanks);
    // Presence is tested apart from decoding: a reply without licenses keeps the cached ones,
    // while a list that does not decode leaves none. When two records share a class, the later one
    // wins.
    if (Member(data, "licenses")) {
        std::vector<UserLicense> list;
        remoteUser.userLicenses.clear();
        if (DecodeMember(data, "licenses", list))
            for (UserLicense& l : list) remoteUser.userLicenses.insert_or_assign(l.vehicleClass, std::move(l));
    }
    // Statics that are present but do not decode are replaced by empty ones, so no half-read
    // values stay in the copy.
    if (Member(data, "statics")) {
        UserStatics read;
        if (!DecodeMember(data, "statics", read)) read = UserStatics();
        remoteUser.statics = std::move(read);
    }
    // A missing flag, or one that is not a boolean, leaves the earlier value standing.
    if (const ojson* diff = Member(data, "diff_state"); diff && diff->is_boolean())
        remoteUser.isDifferent = diff->get<bool>();
    // The copy's own profile record, never the local one itself.
    if (!remoteUser.profile || remoteUser.profile->display_name.empty())
        remoteUser.profile = std::make_shared<UserProfile>(profile ? *profile : UserProfile());
}

// ---- The cached copy ----

void UserBase::GetRemoteUser() {
    SaveStore& store = SaveStore::Main();
    if (!store.Exists(kRemoteUserKey)) return;
    std::string payload;
    // A failed read only logs a warning and leaves the key in place; quarantine is kept for a
    // payload that was read but fits neither layout.
    if (SaveResult r = store.ReadPayload(kRemoteUserKey, save_codec::KindOf<RemoteUser>(), payload); !r.ok()) {
        Log::Warning(std::string("profile key \"") + kRemoteUserKey + "\" could not be read: " + r.error);
        return;
    }
    RemoteUser read;
    std::string why;
    if (!DecodePayload(payload, read, why)) {
        // The second try uses the older layout. If that fails too, the quarantine is given the
        // first error, the one about the current layout.
        RemoteUserWithoutFinanceFlag older;
        std::string olderWhy;
        if (!DecodePayload(payload, older, olderWhy)) {
            store.Quarantine(kRemoteUserKey, why);
            return;
        }
        // The older layout has no finance flag, so financeAbsent keeps the default of a new
        // RemoteUser.
        read = std::move(static_cast<RemoteUser&>(older));
    }
    remoteUser = std::move(read);
    remoteDataSummary.FromRemoteUser(remoteUser, licenseDB());
}

void UserBase::SaveRemoteUser() {
    if (SaveResult r = SaveStore::Main().Save(kRemoteUserKey, remoteUser); !r.ok()) WarnSaveFailed(r);
}

// Without a game manager there is no catalogue, and the licence names then stay unchanged while
// the numbers are still updated.
void GameDataSummary::FromRemoteUser(const RemoteUser& user) {
    const GameManager* gm = GameManager::Instance;
    FromRemoteUser(user, gm ? gm->licenseDB() : nullptr);
}

void GameDataSummary::FromRemoteUser(const RemoteUser& user, const LicenseDB* catalogue) {
    money = user.finance.money;
    gold = user.finance.gold;
    vehicleCount = static_cast<int>(user.vehicleInventory.vehicles.size());
    eventCount = static_cast<int>(user.events.size());
    isDifferent = user.isDifferent;
    last_sync = user.profile ? user.profile->last_sync : 0;
    if (user.userLicenses.empty() || !catalogue) return;  // the names stay as they were
    std::string names;
    for (const auto& [cls, license] : user.userLicenses) {
        // Only completed licences that the catalogue knows are named. Of three records with one
        // not completed, the other two are joined by ", ".
        const License* known = license.completed ? catalogue->FindLicense(cls) : nullptr;
        if (!known) continue;
        if (!names.empty()) names += ", ";
        names += known->licenseName;
    }
    // When there are records but none qualifies, this empties the text, unlike the early return
    // above.
    licenses = names;
}

// ---- The download ----

void UserBase::OverrideProgress() {
    // FillRemoteUser makes sure the copy has a profile, so the repeated call gets past this check.
    // If the read fails the action does not run, and the local progress is untouched.
    if (!remoteUser.profile) {
        // Nothing read from the server yet: read its copy, then download it.
        SendSyncServer(ServerSyncType::Read, std::nullopt, false, [this] { OverrideProgress(); });
        return;
    }
    const RemoteUser& copy = remoteUser;
    SaveStore& store = SaveStore::Main();
    // Opened before the first save, so the saves below take effect together at the commit or not
    // at all.
    SaveTransaction change(store);

    const bool moneyChanges = !copy.financeAbsent;
    if (moneyChanges) {
        finance = copy.finance;
        SaveLocalFinance();
    }
    // Each downloaded track record can raise three entries: all time, the mode entry with the
    // empty name, and the track's own. A drift of 5000 lifts an all-time best of 4000 but leaves a
    // track best of 6000 alone.
    for (const TrackStat& t : copy.statics.trackStats) {
        RaiseBests(statics.allTimeStats, t.stats.bestTime, t.stats.bestDrift);
        RaiseBests(FindOrAdd(statics.modeStats, std::string(), &ModeStat::mode).stats, t.stats.bestTime,
                   t.stats.bestDrift);
        if (!t.track.empty())
            RaiseBests(FindOrAdd(statics.trackStats, t.track, &TrackStat::track).stats, t.stats.bestTime,
                       t.stats.bestDrift);
    }
    RaiseBests(statics.allTimeStats, copy.statics.allTimeStats.bestTime, copy.statics.allTimeStats.bestDrift);
    SaveLocalStatics();
    if (!copy.events.empty()) {
        // The catalogue marks only what the downloaded records hold.
        if (careerDB()) careerDB()->ClearCompleted();
        // The records are replaced, not merged, and saved before GetLocalEvents runs. Ranks and
        // licences below follow the same order, and an empty group in the copy leaves the local
        // one alone.
        userEvents = copy.events;
        SaveLocalEvents();
        GetLocalEvents();
    }
    if (!copy.eventRanks.empty()) {
        userEventRanks = copy.eventRanks;
        SaveLocalEventRanks();
        GetEventRanks();
    }
    if (!copy.userLicenses.empty()) {
        if (licenseDB()) licenseDB()->ClearCompleted();
        userLicenses = copy.userLicenses;
        SaveLocalLicenses();
        GetLocalLicenses();
    }
    // An empty current car marks a copy without a usable inventory, and the local cars are then
    // kept.
    if (!copy.vehicleInventory.currentVehicleId.empty()) {
        // Every catalogue car back on its base spec, then the downloaded upgrades applied.
        vehicleInventory = copy.vehicleInventory;
        if (vehicleDB()) vehicleDB()->ResetSpecs();
        ApplyLoadedInventory();
        SaveLocalVehicleInventory();
    }
    remoteUser.profile->last_sync = Custom::UtcTimestampNow();
    SaveRemoteUser();

    // Within the game this object is the game manager, whose own commit is used; a bare store
    // commits the transaction directly.
    auto* gm = dynamic_cast<GameManager*>(this);
    const bool saved = gm ? gm->CommitProfileChange(change) : change.Commit().ok();
    // The members in memory already hold the download at this point, so a failed commit has to
    // bring them back in line with the disk.
    if (!saved) {
        Log::Error("the downloaded progress was not saved; the progress on the disk is kept");
        ReloadProgress();
    }
    // Comes after a possible reload, so the labels show whichever balance was kept.
    if (gm) {
        // The money and gold labels show the balance now held.
        gm->UpdateMoney(finance.money, PriceType::Money, Operation::Equal);
        gm->UpdateMoney(finance.gold, PriceType::Gold, Operation::Equal);
    }
}

// Catalogues and members are emptied before the loaders run. GetRemoteUser, for one, returns
// without touching its member when its key is missing, so the old copy would otherwise survive.
void UserBase::ReloadProgress() {
    if (careerDB()) careerDB()->ClearCompleted();
    if (licenseDB()) licenseDB()->ClearCompleted();
    if (vehicleDB()) vehicleDB()->ResetSpecs();
    statics = UserStatics();
    userEvents.clear();
    userEventRanks.clear();
    userLicenses.clear();
    vehicleInventory = VehicleInventory();
    remoteUser = RemoteUser();
    GetLocalFinance();
    GetLocalStatics();
    GetLocalEvents();
    GetEventRanks();
    GetLocalVehicleInventory();
    GetLocalLicenses();
    GetRemoteUser();
}
