#pragma once
#include <string>

/// The game's tunable numbers. Times and intervals are whole seconds. The content file may
/// override every value; the defaults here are the designer's.
struct GameSetter {
    /// The game server's signing key. Never in content or code: the deployment setting fills it.
    std::string serverSignature;
    int servicesSyncTime = 864000;    // 10 days between game-services score syncs
    int checkChallengeServerTime = 60;
    int friendSyncTime = 1296000;     // 15 days
    int houseAdCheckTime = 3600;
    int inviteFriendTime = 2592000;   // 30 days
    int serverSyncTime = 60;          // minimum age of the last profile sync before posting again
    int challengerGamesLimit = 10;
    bool _debug = false;              // turns the debug log on
    std::string appVersion;           // sent as form field "v"
    int serverId = 7;
    std::string analyticsProfileId;
    std::string analyticsAppName;
    int defaultMoney = 36000;         // money of a new or reset profile
    int defaultGold = 0;              // gold of a new or reset profile
    std::string defaultVehicle = "VireoLark";  // also used when a vehicle id finds no vehicle
    float minTiltSens = 3;
    float maxTiltSens = 8;
    float minSteeringSens = 0.4f;
    float maxSteeringSens = 3;
    int inviteFriendCount = 5;
    int inviteFriendMoney = 1000;
    float moneyPerDrift = 0.1f;        // money per drift point at game over
    float moneyPerCheckpoint = 100;    // money per checkpoint; also the continue price per checkpoint
    int moneyForFirstPosition = 0;
    int trialMoneyPerLap = 1000;
    int trialHiScoreMoney = 1500;
    int revivePrice = 6000;
    int perfectLimit = 100;      // drift points for a "Perfect" prize
    int excellentLimit = 200;    // drift points for an "Excellent" prize
    int outstandingLimit = 300;  // drift points for an "Outstanding" prize
    int waypointTimePrice = 100;
    int coinsPerInvite = 5000;
    int rateMoney = 5000;
};
