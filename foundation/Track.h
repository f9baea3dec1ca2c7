#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "foundation/Leaderboard.h"
#include "foundation/PriceType.h"
#include "foundation/Weather.h"

/// One track of the catalogue; keyed by its scene name. Clips, textures and templates by name.
class Track {
public:
    Weather weather = Weather::Sunny;
    std::string sceneName;  // the track scene; the key of the track
    std::string trackName;  // the name shown in lists
    std::vector<Leaderboard> leaderboards;
    std::string soundtrack;
    float musicVolume = 1;
    bool hasTunnel = false;
    bool fogLight = false;  // the car's fog lights are switched on
    std::string cubemap;    // reflection map of the car paint
    int price = 0;
    PriceType priceType = PriceType::Money;
    bool isLoop = false;  // closed circuit rather than an open route
    // Cup thresholds copied into a training (seconds) or arena (drift points) race.
    float goldCupScore = 0;
    float silverCupScore = 0;
    float bronzeCupScore = 0;
    std::string particlesBody;  // body dust particles template
    std::string particlesTire;  // tyre dust particles template
    Color particlesTireColor;
    std::vector<Color> particlesBodyColors = std::vector<Color>(2);
    std::string menuAtlas;
    std::string menuSpriteName;

    /// True when one of the track's leaderboards has that platform id.
    bool HasLeaderboard(const std::string& leaderboardId) const;
    /// Score type of the first leaderboard with that platform id; TimeTrial when none has it.
    ScoreType GetLeaderboardScoreType(const std::string& leaderboardId) const;
};
