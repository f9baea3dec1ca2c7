/*
 * Starts the platform sign-in and reports scores for a player who is already signed in. The result
 * of a sign-in reaches the rest of the game through the OnServiceLoggedIn event, while the result
 * of a score report is only logged.
 */
#include "services/GSObject.h"

#include "engine/platform/PlatformServices.h"
#include "foundation/Custom.h"
#include "foundation/Delegates.h"

void GSObject::Login() {
    isAuthenticating = true;
    // The answer comes later on the main thread; the token tells whether this object still exists.
    std::weak_ptr<bool> alive = alive_;
    PlatformServices::gameServices().Authenticate([this, alive](bool ok) {
        if (alive.expired()) return;
        isAuthenticating = false;
        // Finished means answered: a refused sign-in sets it too, and only the event's ok tells
        // them apart.
        isLoginCallFinished = true;
        if (Delegates::OnServiceLoggedIn.HasSubscribers()) Delegates::OnServiceLoggedIn.Raise(SocialMediaName::GameServices, ok);
    });
}

bool GSObject::IsUserLoggedIn() const { return PlatformServices::gameServices().IsAuthenticated(); }

void GSObject::SubmitScore(int64_t score, const std::string& leaderboardId, bool showLeaderboard) {
    (void)showLeaderboard;  // the leaderboard screen is opened by its own button
    // A score arriving while signed out is dropped, not kept for a later sign-in.
    if (!IsUserLoggedIn()) {
        Custom::DebugLog("GS: not signed in, score " + std::to_string(score) + " for " + leaderboardId + " not sent",
                         Custom::DebugType::GameServices);
        return;
    }
    // The callback copies the id and does not use this object, so it needs no lifetime check.
    PlatformServices::gameServices().ReportScore(score, leaderboardId, [leaderboardId](bool ok) {
        Custom::DebugLog("GS: score for " + leaderboardId + (ok ? " reported" : " refused"),
                         Custom::DebugType::GameServices);
    });
}
