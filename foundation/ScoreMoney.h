#pragma once

/// A cup threshold with its reward: score is a rank (Classic), seconds (TimeTrial) or points (Drift).
struct ScoreMoney {
    float score = 0;
    int money = 0;

    ScoreMoney() = default;
    ScoreMoney(float score_, int money_) : score(score_), money(money_) {}
};
