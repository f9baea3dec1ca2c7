#pragma once

class Season;

/// What an achievement condition measures (0-based).
enum class Parameter {
    UnlockAllLicenses, AllCoursesGold, CompleteEvent, RuntimeDrift,
    UnlockAllCars, CompleteAllEvents, TotalDrift, TotalDistance
};
/// How a measured value is compared with the threshold (0-based).
enum class CustomOperator { Esit, Kucuk, KucukEsit, Buyuk, BuyukEsit, Boolean };
/// When a condition is tested (0-based).
enum class AchievementCheckTime { Runtime, GameOver, Custom };
/// Over which games a condition's value is taken (0-based).
enum class AchievementScoreType { CurrentGame, AllGames, AllProject };

/// One condition of an achievement (content; only checkTime is read by the game's rules).
struct AchieveCondition {
    Parameter param = Parameter::UnlockAllLicenses;
    float score = 0;
    bool boolCond = false;
    bool completed = false;
    CustomOperator comparing = CustomOperator::Esit;
    AchievementCheckTime checkTime = AchievementCheckTime::Runtime;
    AchievementScoreType scoreType = AchievementScoreType::CurrentGame;
    const Season* season = nullptr;  // owned by the career catalogue; for event conditions
    float duration = 0;
    float m_timer = 0;
};
