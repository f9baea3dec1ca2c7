#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// How an authentication with a prompt policy ended.
enum class SignInStatus { Success = 0, Failed = 1, Canceled = 2, InternalError = 3 };

/// When an authentication may show the sign-in prompt.
enum class SignInPrompt { CanPromptAlways, CanPromptOnce, NoPrompt };

/// How a services screen (the leaderboard screen) ended. The values are the services' own.
enum class OverlayStatus { Valid = 1, InternalError = -2, NotAuthorized = -3, Timeout = -5, UserClosedUI = -6 };

/// How a services request (a score load) was answered.
enum class ResponseStatus { Success = 1, SuccessWithStale = 2, InternalError = -2, NotAuthorized = -3, Timeout = -5 };

enum class LeaderboardStart { TopScores, PlayerCentered };
enum class LeaderboardCollection { Public, Social };
enum class LeaderboardTimeSpan { Daily, Weekly, AllTime };

/// The client configuration the services start with: the default has no extra scopes and no
/// account name.
struct GameServicesConfig {
    std::vector<std::string> scopes;
    std::string accountName;
};

/// The signed-in account as the services give it.
struct LocalUser {
    std::string id;
    std::string userName;
    std::string email;
    std::string displayName;
};

/// One score row of a leaderboard.
struct LeaderboardScore {
    std::string leaderboardId;
    std::string userId;
    int64_t value = 0;
    int rank = 0;              // 1 is the best; 0: not ranked
    std::string formattedValue;
};

/// What a score load answers.
struct ScoreQuery {
    LeaderboardStart start = LeaderboardStart::PlayerCentered;
    int rowCount = 1;
    LeaderboardCollection collection = LeaderboardCollection::Social;
    LeaderboardTimeSpan timeSpan = LeaderboardTimeSpan::AllTime;
};

/// The answer to a score load.
struct LeaderboardScoreData {
    std::string leaderboardId;
    bool valid = false;
    ResponseStatus status = ResponseStatus::InternalError;
    std::optional<LeaderboardScore> playerScore;  // none: the player has no score there
    std::vector<LeaderboardScore> scores;
};

/// One achievement as the services know it.
struct AchievementState {
    std::string id;
    double percentCompleted = 0;
    bool completed = false;
};
