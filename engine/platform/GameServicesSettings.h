#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

/// How a simulated sign-in ends.
enum class SignInOutcome { Succeeds, Fails, NeverAnswers };

/// How the simulated services answer a score load for one leaderboard.
enum class ScoreReply { Data, NoData, Error, NeverAnswers };

/// One simulated leaderboard: the player's score on it and how loads are answered.
struct LeaderboardScript {
    std::optional<int64_t> score;  // the player's score; none: no score yet
    int rank = 0;                  // the player's rank; 0 with a score means 1
    bool lowerIsBetter = false;    // time leaderboards keep the lowest score
    ScoreReply reply = ScoreReply::Data;
};

/// Scripted behaviour of the simulated platform game services. Times are real seconds.
struct GameServicesSettings {
    SignInOutcome signIn = SignInOutcome::Succeeds;          // interactive and prompt sign-in
    std::optional<SignInOutcome> silentSignIn;               // silent sign-in; none: as signIn
    double signInDelay = 0.5;
    double callDelay = 0.2;                                  // score, achievement and load calls
    std::string playerId = "sim-player-1";
    std::string userName = "simplayer";
    std::string email = "simplayer@example.com";
    std::string displayName = "Sim Player";
    bool localUserMissing = false;                           // signed in, but no local user object
    bool reportScoreSucceeds = true;
    bool reportAchievementSucceeds = true;
    std::map<std::string, LeaderboardScript> leaderboards;   // by leaderboard id
    std::map<std::string, bool> achievements;                // id -> completed
    double leaderboardScreenSeconds = 3;                     // the viewer closes the screen; < 0: never
};
