/*
 * Answers sign-in, score, achievement and leaderboard calls from the settings, which serve both as
 * the script and as the stored data. A call is logged first, then its outcome is worked out, and
 * the callback is posted on the queue rather than run inside the call. Scores and achievements are
 * stored at the time of the call, while the signed-in flag turns true only when the queued sign-in
 * runs. The leaderboard screen also holds a pause, so each path that closes it must end that pause
 * exactly once.
 */
#include "engine/platform/SimulatedGameServices.h"

#include <utility>

#include "engine/platform/FullScreenPause.h"

namespace {

const char* OutcomeName(SignInOutcome o) {
    switch (o) {
        case SignInOutcome::Succeeds: return "succeeds";
        case SignInOutcome::Fails: return "fails";
        case SignInOutcome::NeverAnswers: return "neverAnswers";
    }
    return "";
}

const char* PromptName(SignInPrompt p) {
    switch (p) {
        case SignInPrompt::CanPromptAlways: return "canPromptAlways";
        case SignInPrompt::CanPromptOnce: return "canPromptOnce";
        case SignInPrompt::NoPrompt: return "noPrompt";
    }
    return "";
}

}  // namespace

SimulatedGameServices::SimulatedGameServices() {
    // On shutdown the screen goes away without an answer: screenDone_ is dropped, not called.
    // Clearing screenOpen_ keeps the destructor from ending the same pause again.
    queue_.SetShutdownHandler([this] {
        if (screenOpen_) {
            screenOpen_ = false;
            screenDone_ = nullptr;
            FullScreenPause::End();
        }
    });
}

SimulatedGameServices::~SimulatedGameServices() {
    // Balances the Begin made by ShowLeaderboardUI when the object goes away with its screen still
    // open.
    if (screenOpen_) FullScreenPause::End();
}

void SimulatedGameServices::Initialize(const GameServicesConfig& config) {
    calls_.Record("Initialize", {std::to_string(config.scopes.size()), config.accountName});
}

void SimulatedGameServices::SetDebugLogEnabled(bool enabled) {
    calls_.Record("SetDebugLogEnabled", {enabled ? "true" : "false"});
}

void SimulatedGameServices::Activate() {
    calls_.Record("Activate");
    activated_ = true;
}

// Shared end of the three sign-in calls. NeverAnswers posts nothing, so done is dropped uncalled.
// Otherwise authenticated_ is set just before done runs, so a callback that asks IsAuthenticated
// already sees the new state.
void SimulatedGameServices::SignIn(SignInOutcome outcome, std::function<void(bool)> done) {
    if (authenticated_) outcome = SignInOutcome::Succeeds;  // already signed in: answered at once
    if (outcome == SignInOutcome::NeverAnswers) return;
    // A player who is already signed in skips signInDelay, but the answer still goes through the
    // queue.
    const double delay = authenticated_ ? 0 : settings_.signInDelay;
    queue_.Post(delay, [this, outcome, done = std::move(done)] {
        if (outcome == SignInOutcome::Succeeds) authenticated_ = true;
        if (done) done(outcome == SignInOutcome::Succeeds);
    });
}

void SimulatedGameServices::Authenticate(std::function<void(bool)> onResult) {
    calls_.Record("Authenticate", {OutcomeName(settings_.signIn)});
    SignIn(settings_.signIn, std::move(onResult));
}

void SimulatedGameServices::Authenticate(SignInPrompt prompt, std::function<void(SignInStatus)> onResult) {
    calls_.Record("AuthenticatePrompt", {PromptName(prompt), OutcomeName(settings_.signIn)});
    // Without a prompt the services can only sign in silently.
    const SignInOutcome outcome =
        prompt == SignInPrompt::NoPrompt ? settings_.silentSignIn.value_or(settings_.signIn) : settings_.signIn;
    SignIn(outcome, [fn = std::move(onResult)](bool ok) {
        if (fn) fn(ok ? SignInStatus::Success : SignInStatus::Canceled);
    });
}

void SimulatedGameServices::AuthenticateSilently(std::function<void(bool)> onResult) {
    const SignInOutcome outcome = settings_.silentSignIn.value_or(settings_.signIn);
    calls_.Record("AuthenticateSilently", {OutcomeName(outcome)});
    SignIn(outcome, std::move(onResult));
}

bool SimulatedGameServices::IsAuthenticated() const {
    calls_.Record("IsAuthenticated");
    return authenticated_;
}

// Gives no user when signed out, and also when localUserMissing is set, which lets a signed-in
// player lack a profile.
std::optional<LocalUser> SimulatedGameServices::localUser() const {
    calls_.Record("LocalUser");
    if (!authenticated_ || settings_.localUserMissing) return std::nullopt;
    return LocalUser{settings_.playerId, settings_.userName, settings_.email, settings_.displayName};
}

void SimulatedGameServices::SignOut() {
    calls_.Record("SignOut");
    authenticated_ = false;
}

LeaderboardScore SimulatedGameServices::PlayerRow(const std::string& id, const LeaderboardScript& board) const {
    LeaderboardScore row;
    row.leaderboardId = id;
    row.userId = settings_.playerId;
    row.value = board.score.value_or(0);
    // Rank 0 marks a player without a score. With a score, a scripted rank of 0 or less becomes 1,
    // so score 500 with rank 0 gives rank 1, and rank 7 stays 7.
    row.rank = board.score ? (board.rank > 0 ? board.rank : 1) : 0;
    row.formattedValue = std::to_string(row.value);
    return row;
}

void SimulatedGameServices::ReportScore(int64_t score, const std::string& leaderboardId,
                                        std::function<void(bool)> onResult) {
    calls_.Record("ReportScore", {std::to_string(score), leaderboardId});
    const bool ok = authenticated_ && settings_.reportScoreSucceeds && !leaderboardId.empty();
    // The store changes now, before callDelay has passed, so a LoadScores made right after this
    // call already finds the new score.
    if (ok) {
        // A leaderboard keeps the player's best score.
        LeaderboardScript& board = settings_.leaderboards[leaderboardId];
        // A first score is taken as it is. With lowerIsBetter and 120 stored, 95 replaces it and
        // 150 does not; an equal score changes nothing. A score that is not better is still
        // answered with true.
        const bool better = !board.score || (board.lowerIsBetter ? score < *board.score : score > *board.score);
        if (better) board.score = score;
    }
    queue_.Post(settings_.callDelay, [ok, fn = std::move(onResult)] {
        if (fn) fn(ok);
    });
}

void SimulatedGameServices::LoadScores(const std::string& leaderboardId, const ScoreQuery& query,
                                       std::function<void(std::optional<LeaderboardScoreData>)> onResult) {
    calls_.Record("LoadScores", {leaderboardId, query.start == LeaderboardStart::PlayerCentered ? "playerCentered" : "top",
                                 std::to_string(query.rowCount),
                                 query.collection == LeaderboardCollection::Social ? "social" : "public",
                                 query.timeSpan == LeaderboardTimeSpan::AllTime ? "allTime" : "recent"});
    // Stays empty for NoData, so the callback receives nullopt rather than a data object with an
    // error status.
    std::optional<LeaderboardScoreData> answer;
    auto it = settings_.leaderboards.find(leaderboardId);
    // Checked before the signed-in state, so a board scripted this way stays silent for signed-out
    // players too.
    if (it != settings_.leaderboards.end() && it->second.reply == ScoreReply::NeverAnswers) return;
    if (it == settings_.leaderboards.end() || it->second.reply != ScoreReply::NoData) {
        LeaderboardScoreData data;
        data.leaderboardId = leaderboardId;
        // Being signed out outranks a missing board or a scripted error: the status is then
        // NotAuthorized, not InternalError.
        if (!authenticated_) {
            data.status = ResponseStatus::NotAuthorized;
        } else if (it == settings_.leaderboards.end() || it->second.reply == ScoreReply::Error) {
            data.status = ResponseStatus::InternalError;  // no such leaderboard at the services
        } else {
            data.valid = true;
            data.status = ResponseStatus::Success;
            // A board without a score still answers valid and Success, with playerScore unset and
            // no rows.
            if (it->second.score) {
                data.playerScore = PlayerRow(leaderboardId, it->second);
                data.scores.push_back(*data.playerScore);
            }
        }
        answer = std::move(data);
    }
    queue_.Post(settings_.callDelay, [answer = std::move(answer), fn = std::move(onResult)] {
        if (fn) fn(answer);
    });
}

void SimulatedGameServices::ReportProgress(const std::string& achievementId, double percent,
                                           std::function<void(bool)> onResult) {
    calls_.Record("ReportProgress", {achievementId, std::to_string(percent)});
    const bool ok = authenticated_ && settings_.reportAchievementSucceeds && !achievementId.empty();
    // Only completion is stored, not the percentage. A report of 100 sets the entry to true; a
    // report of 40 adds a false entry if there is none, and try_emplace leaves a completed one
    // completed.
    if (ok && percent >= 100) settings_.achievements[achievementId] = true;
    else if (ok) settings_.achievements.try_emplace(achievementId, false);
    queue_.Post(settings_.callDelay, [ok, fn = std::move(onResult)] {
        if (fn) fn(ok);
    });
}

void SimulatedGameServices::LoadAchievements(std::function<void(std::vector<AchievementState>)> onResult) {
    calls_.Record("LoadAchievements");
    // Signed out, the list stays empty. An achievement reported at 40 percent comes back as 0.0,
    // since the store holds just the completed flag.
    std::vector<AchievementState> list;
    if (authenticated_)
        for (const auto& [id, completed] : settings_.achievements)
            list.push_back(AchievementState{id, completed ? 100.0 : 0.0, completed});
    queue_.Post(settings_.callDelay, [list = std::move(list), fn = std::move(onResult)] {
        if (fn) fn(list);
    });
}

void SimulatedGameServices::ShowLeaderboardUI(const std::string& leaderboardId, std::function<void(OverlayStatus)> onResult) {
    calls_.Record("ShowLeaderboardUI", {leaderboardId});
    // Refusals are posted with no delay, so the caller hears of them from the queue and not from
    // within its own call.
    auto answer = [this](OverlayStatus status, std::function<void(OverlayStatus)> fn) {
        queue_.Post(0, [status, fn = std::move(fn)] {
            if (fn) fn(status);
        });
    };
    if (!authenticated_) return answer(OverlayStatus::NotAuthorized, std::move(onResult));
    // Refused while this screen is open or anything else holds the full-screen pause, so two
    // screens do not overlap.
    if (screenOpen_ || FullScreenPause::active()) return answer(OverlayStatus::InternalError, std::move(onResult));
    screenOpen_ = true;
    screenClosing_ = false;
    screenId_ = leaderboardId;
    screenDone_ = std::move(onResult);
    // Numbers this showing, so that a close posted for it cannot shut a later one.
    const uint64_t show = ++screenShow_;
    FullScreenPause::Begin();
    // A negative duration posts no timer; the screen then stays until CloseLeaderboardUI or
    // shutdown.
    if (settings_.leaderboardScreenSeconds >= 0)
        queue_.Post(settings_.leaderboardScreenSeconds, [this, show] { CloseScreen(show); });
}

bool SimulatedGameServices::CloseLeaderboardUI() {
    if (!screenOpen_ || screenClosing_) return false;
    // The screen stays open until the queued close runs. The flag makes a second press in between
    // return false instead of posting another close.
    screenClosing_ = true;
    const uint64_t show = screenShow_;
    queue_.Post(0, [this, show] { CloseScreen(show); });
    return true;
}

void SimulatedGameServices::CloseScreen(uint64_t show) {
    // The timer and the close button can both post a close for one showing. If showing 1 is closed
    // by the button, the number moves to 2 and the next showing is 3, so the old timer carrying 1
    // does nothing.
    if (!screenOpen_ || show != screenShow_) return;
    screenOpen_ = false;
    ++screenShow_;
    // The callback is moved out and the screen state and pause are released before it runs, so it
    // can open the leaderboard again without being refused by its own old screen.
    auto done = std::move(screenDone_);
    screenDone_ = nullptr;
    FullScreenPause::End();
    if (done) done(OverlayStatus::Valid);
}

LeaderboardScreenState SimulatedGameServices::leaderboardScreen() const {
    LeaderboardScreenState s;
    if (!screenOpen_) return s;
    s.visible = true;
    s.leaderboardId = screenId_;
    s.title = screenId_.empty() ? "All leaderboards" : screenId_;
    for (const auto& [id, board] : settings_.leaderboards)
        if (screenId_.empty() || id == screenId_) s.rows.push_back(PlayerRow(id, board));
    // A named board the settings do not hold still gets one row, built from a default script, so
    // the screen is not blank.
    if (!screenId_.empty() && s.rows.empty()) s.rows.push_back(PlayerRow(screenId_, LeaderboardScript{}));
    return s;
}
