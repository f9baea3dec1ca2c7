/*
 * Drives the plugin's asynchronous sign-in and score calls and turns their answers into flags that
 * callers poll. Login leads through OnLoginProgress to OnLoggedIn, which settles the profile and
 * may start the score loading; isLoginFinished turns true once both the login and the scores flag
 * are set. Each authentication gets a number from StartAuthLimit, and whichever comes first, the
 * answer or the time limit, removes that number and so wins. Score replies carry the round they
 * were asked in, which lets late ones be told apart. Plugin answers pass through Guarded, and
 * delayed calls test alive_, before touching the object.
 */
#include "services/PlatformGameServices.h"

#include "engine/core/Log.h"
#include "engine/core/Timing.h"
#include "engine/platform/PlatformServices.h"
#include "engine/save/SaveStore.h"
#include "foundation/Custom.h"
#include "foundation/Delegates.h"
#include "foundation/NetworkLimits.h"
#include "race/GameManager.h"

namespace {

void Debug(const std::string& text) { Custom::DebugLog(text, Custom::DebugType::GameServices); }

const char* BoolText(bool b) { return b ? "True" : "False"; }

const char* StatusName(ResponseStatus s) {
    switch (s) {
        case ResponseStatus::Success: return "Success";
        case ResponseStatus::SuccessWithStale: return "SuccessWithStale";
        case ResponseStatus::InternalError: return "InternalError";
        case ResponseStatus::NotAuthorized: return "NotAuthorized";
        case ResponseStatus::Timeout: return "Timeout";
    }
    // Reached only by a value outside the enumerators; an empty text, unlike a null pointer, can
    // still be appended to a log string.
    return "";
}

const char* SignInName(SignInStatus s) {
    switch (s) {
        case SignInStatus::Success: return "Success";
        case SignInStatus::Failed: return "Failed";
        case SignInStatus::Canceled: return "Canceled";
        case SignInStatus::InternalError: return "InternalError";
    }
    return "";
}

GameServicesPlugin& Plugin() { return PlatformServices::gameServices(); }

}  // namespace

// Returns a copy, so a loop over the ids does not depend on the manager's list staying unchanged.
// An empty result ends a score loading at once.
std::vector<std::string> PlatformGameServices::LeaderboardIds() {
    if (GameManager* gm = GameManager::Instance) return gm->leaderboardsId;
    return {};
}

// Does not test inited, so each call sets the plugin up again; LoginAndShowLeaderboard checks the
// flag before calling.
void PlatformGameServices::Init() {
    Plugin().Initialize(GameServicesConfig{});
    Plugin().SetDebugLogEnabled(false);
    Plugin().Activate();
    inited = true;
}

bool PlatformGameServices::IsUserLoggedIn() const { return Plugin().IsAuthenticated(); }

uint64_t PlatformGameServices::StartAuthLimit(std::function<void()> onTimeout) {
    // Numbers start at 1, which leaves 0 free to mean "no sign-in" in loginAttempt_.
    const uint64_t attempt = ++nextAuth_;
    pendingAuth_[attempt] = std::move(onTimeout);
    std::weak_ptr<bool> alive = alive_;
    // The delayed call cannot be cancelled here. It runs even after an answer came, and then
    // AuthTimedOut finds no entry and does nothing.
    Timing::CallDelayedRealtime(NetworkLimits::kServicesSignInSeconds, [alive, this, attempt] {
        if (!alive.expired()) AuthTimedOut(attempt);
    });
    return attempt;
}

bool PlatformGameServices::FinishAuth(uint64_t attempt) { return pendingAuth_.erase(attempt) > 0; }

void PlatformGameServices::AuthTimedOut(uint64_t attempt) {
    auto it = pendingAuth_.find(attempt);
    if (it == pendingAuth_.end()) return;
    // The step is moved out and its entry erased before it runs, so a late answer already fails
    // FinishAuth and the step may itself start another authentication without disturbing this
    // iterator.
    std::function<void()> onTimeout = std::move(it->second);
    pendingAuth_.erase(it);
    Debug("The game services did not answer the sign-in in time");
    if (onTimeout) onTimeout();
}

void PlatformGameServices::Login() {
    Debug("Android login cagirildi");
    if (!isLoginFinished() && isAuthenticating) {
        Debug("ZATEN GAME SERViSLERE GiRiŞ YAPiLiYOR");
        return;
    }
    // All four flags drop together, so isLoginFinished stays false until this sign-in succeeds,
    // fails or times out.
    isLoginCallFinished = isScoresCallFinished = isAchievementsCallFinished = isFriendsCallFinished = false;
    // A new sign-in replaces an earlier one that has not answered yet.
    if (loginAttempt_ != 0) FinishAuth(loginAttempt_);
    const uint64_t attempt = StartAuthLimit([this] {
        loginAttempt_ = 0;
        OnLoginProgress(false);
    });
    // Set before Authenticate is called, so an answer delivered inside that call already matches.
    loginAttempt_ = attempt;
    Plugin().Authenticate(Guarded<bool>([this, attempt](bool success) {
        // If attempt 2 replaced attempt 1, the answer to 1 fails the first test and leaves the
        // entry of 2 alone.
        if (attempt != loginAttempt_ || !FinishAuth(attempt)) return;  // replaced, or timed out
        loginAttempt_ = 0;
        OnLoginProgress(success);
    }));
}

void PlatformGameServices::OnLoginProgress(bool success) {
    isAuthenticating = false;
    if (success) OnLoggedIn();
    else OnLoginFailed();
}

void PlatformGameServices::OnLoginFailed() {
    AbortLogin();
    Debug("OnLoginFailed() CALISTI");
}

// A failed sign-in counts as finished too: setting the flags releases whoever waits on
// isLoginFinished.
void PlatformGameServices::AbortLogin() {
    isLoginCallFinished = isScoresCallFinished = isAchievementsCallFinished = isFriendsCallFinished = true;
}

void PlatformGameServices::OnLoggedIn() {
    Debug("OnLoggedIn() CALISTI");
    const std::optional<LocalUser> user = Plugin().localUser();
    if (!user) {
        Debug("HATA: LOCAL USER BULUNAMADI");
        AbortLogin();
        return;
    }
    Debug("LOCAL USER GIRIS YAPTI: isim: " + user->displayName + " " + user->id + " " + user->userName + " " +
          user->email);
    // The stored account serves later sign-ins on this device, unless another account signs in.
    ServiceUserProfile stored;
    SaveStore& store = SaveStore::Main();
    // The order matters: the record is loaded only if it exists, and its id is compared only after
    // a successful load. A damaged record or one of another account falls through to a new
    // profile, which overwrites it.
    const bool usable = store.Exists(kProfileKey) && store.Load(kProfileKey, stored).ok() && stored.playerId == user->id;
    if (usable) {
        profile = stored;
    } else {
        profile = ServiceUserProfile{user->id, user->email, user->userName, user->displayName, SocialMediaName::GameServices};
        // A failed save costs only the stored copy; the profile in memory is still used for this
        // run.
        if (SaveResult r = store.Save(kProfileKey, profile); !r.ok())
            Log::Warning(std::string("Cannot save ") + kProfileKey + ": " + r.error);
    }
    // No achievements or friends are requested here, so their flags are set without waiting.
    isAchievementsCallFinished = isFriendsCallFinished = true;
    if (shouldSyncServices) {
        GetPlayerAllScores();
        Delegates::OnSomethingLoading.Raise(true, "Syncing your account...Please wait..", "", 0.9f, true, 8.f);
    } else {
        isScoresCallFinished = true;
    }
    // This alone does not finish the login while scores are loading, since isLoginFinished also
    // needs isScoresCallFinished.
    isLoginCallFinished = true;
}

void PlatformGameServices::GetPlayerAllScores() {
    // When OnLoggedIn runs again for a player already signed in, the flag is still set from before
    // and nothing is reloaded.
    if (isScoresCallFinished) return;
    loadedScores = 0;
    // The round must advance before the requests, because GetPlayerScore captures it for each
    // reply.
    const uint64_t round = ++scoreRound_;
    Debug("GetPlayerAllScores() CAGIRILDI");
    const std::vector<std::string> ids = LeaderboardIds();
    scoreIdCount_ = ids.size();
    for (const std::string& id : ids) GetPlayerScore(id);
    // Empty ids count as answered at once; with nothing left to ask no reply would end the loading.
    if (!isScoresCallFinished && loadedScores >= static_cast<int>(scoreIdCount_)) isScoresCallFinished = true;
    if (isScoresCallFinished) return;
    std::weak_ptr<bool> alive = alive_;
    Timing::CallDelayedRealtime(NetworkLimits::kScoreLoadingSeconds, [alive, this, round] {
        if (!alive.expired()) ScoreLoadingTimedOut(round);
    });
}

void PlatformGameServices::ScoreLoadingTimedOut(uint64_t round) {
    // The timer of a loading that has ended, or was followed by a newer one, has nothing to do.
    if (round != scoreRound_ || isScoresCallFinished) return;
    Debug("GetPlayerAllScores() timed out: " + std::to_string(loadedScores) + " of " + std::to_string(scoreIdCount_) +
          " scores came back");
    // With round 3 timed out the counter becomes 4, so replies that captured 3 no longer match.
    ++scoreRound_;  // later replies of this loading are dropped
    isScoresCallFinished = true;
}

void PlatformGameServices::GetPlayerScore(const std::string& _leaderboardId) {
    if (_leaderboardId.empty()) {
        // An empty id gets no reply, so it is counted here; otherwise the total could not reach
        // the number of ids.
        ++loadedScores;
        return;
    }
    Debug("GetPlayerScore (" + _leaderboardId + ")");
    const uint64_t round = scoreRound_;
    // One row is enough, as the handler reads only the reply's playerScore.
    Plugin().LoadScores(_leaderboardId, ScoreQuery{LeaderboardStart::PlayerCentered, 1, LeaderboardCollection::Social,
                                                   LeaderboardTimeSpan::AllTime},
                        Guarded<std::optional<LeaderboardScoreData>>(
                            [this, round](std::optional<LeaderboardScoreData> data) {
                                if (round == scoreRound_) OnLeaderboardScoreLoaded(data);
                            }));
}

void PlatformGameServices::OnLeaderboardScoreLoaded(const std::optional<LeaderboardScoreData>& data) {
    // Counted before the reply is examined, so empty and failed replies also bring the loading
    // nearer its end.
    ++loadedScores;
    if (!data) {
        Debug("GetPlayerScore() cevap, data bos");
    } else {
        Debug(std::string("GetPlayerScore() cevap, status: ") + StatusName(data->status) + " Valid:" + BoolText(data->valid));
        // Only a plain Success is taken; SuccessWithStale leaves the known score unchanged.
        if (data->valid && data->status == ResponseStatus::Success && data->playerScore) {
            const LeaderboardScore& score = *data->playerScore;
            Custom::DebugLog(std::string("Status: ") + StatusName(data->status) +
                             " KULLANICININ SKORU GELDI, leaderboardId: " + data->leaderboardId + " " + score.formattedValue);
            // A rank or value of zero or less is not stored, so an earlier entry for that
            // leaderboard survives.
            if (score.rank > 0 && score.value > 0) playerLeaderScores[data->leaderboardId] = score.value;
        }
    }
    if (loadedScores >= static_cast<int>(LeaderboardIds().size())) isScoresCallFinished = true;
}

void PlatformGameServices::ReportScore(int64_t score, const std::string& leaderboardId, bool getPlayerScore) {
    Plugin().ReportScore(score, leaderboardId, Guarded<bool>([this, score, leaderboardId, getPlayerScore](bool) {
        // Runs after the services have answered the report, whatever the result was.
        if (getPlayerScore) GetPlayerScore(leaderboardId);
        Debug("LIDER TABLOSU SKOR GONDERILDI: " + leaderboardId + " => " + std::to_string(score));
    }));
}

void PlatformGameServices::SubmitScore(int64_t _score, const std::string& _leaderboardId, bool getPlayerScore) {
    if (_leaderboardId.empty() || _score <= 0) return;
    // The score is dropped, not queued, while an authentication is running.
    if (isAuthenticating) {
        Debug("auth yapiliyor, skor gonderilmicek");
        return;
    }
    if (IsUserLoggedIn()) {
        ReportScore(_score, _leaderboardId, getPlayerScore);
        return;
    }
    isAuthenticating = true;
    // The limit clears the flag when no answer comes; otherwise every later score would be
    // refused. The score of a timed-out attempt is not sent.
    const uint64_t attempt = StartAuthLimit([this] { isAuthenticating = false; });
    Plugin().AuthenticateSilently(Guarded<bool>([this, attempt, _score, _leaderboardId](bool success) {
        if (!FinishAuth(attempt)) return;
        Log::Info(std::string("GİRİŞ YAPABİLDİK Mİ SONUC: ") + BoolText(success));
        isAuthenticating = false;
        // Reported as the signed-out path always was: no reload of the player's score.
        if (success) ReportScore(_score, _leaderboardId, false);
    }));
}

void PlatformGameServices::LoginAndShowLeaderboard(const std::string& leaderboardId, UIStatusCallback callback) {
    if (!inited) Init();
    if (!inited) return;
    if (IsUserLoggedIn()) {
        Log::Info("GİRİŞ YAPILMIŞ LEADERBOARD AÇALIM " + leaderboardId);
        ShowLeaderboardUI(leaderboardId, callback);
        isAuthenticating = false;
        return;
    }
    isAuthenticating = true;
    // The caller hears InternalError on a time-out as on a failed sign-in. FinishAuth keeps the
    // two paths exclusive, so the callback is not called twice.
    const uint64_t attempt = StartAuthLimit([this, callback] {
        isAuthenticating = false;
        if (callback) callback(OverlayStatus::InternalError);
    });
    Plugin().Authenticate(SignInPrompt::CanPromptAlways,
                          Guarded<SignInStatus>([this, attempt, leaderboardId, callback](SignInStatus status) {
                              if (!FinishAuth(attempt)) return;
                              Log::Info(std::string("GİRİŞ YAPABİLDİK Mİ SONUC: ") + SignInName(status));
                              isAuthenticating = false;
                              if (status == SignInStatus::Success) ShowLeaderboardUI(leaderboardId, callback);
                              else if (callback) callback(OverlayStatus::InternalError);
                          }));
}

void PlatformGameServices::ShowLeaderboardUI(const std::string& leaderboardId, UIStatusCallback callback) {
    std::function<void(OverlayStatus)> done;
    // An absent callback must stay an empty function: Guarded would wrap it in a callable one that
    // throws when invoked.
    if (callback) done = Guarded<OverlayStatus>(std::move(callback));
    Plugin().ShowLeaderboardUI(leaderboardId, std::move(done));
}

void PlatformGameServices::TryGetEmail() {
    const std::optional<LocalUser> user = Plugin().localUser();
    const std::string email = user ? user->email : std::string();
    if (email.empty()) Debug("TryGetEmail() E-POSTA ADRESI CEKILEMEDI");
    else profile.email = email;
    isTryLoadingMail = false;
}

void PlatformGameServices::CompleteAchievement(const std::string& identifier, bool showBanner) {
    (void)showBanner;  // the services show their own banner
    Debug("CompleteAchievement(" + identifier + ")");
    // The answer is only logged and changes no state of the object.
    Plugin().ReportProgress(identifier, 100, Guarded<bool>([](bool result) {
        Debug(std::string("OnAchievementCompleted ( ") + BoolText(result) + " )");
    }));
}

// The profile and its saved record remain, so the same account finds them at its next sign-in.
void PlatformGameServices::Logout() {
    if (IsUserLoggedIn()) Plugin().SignOut();
}
