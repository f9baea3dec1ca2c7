#pragma once

/// What the level manager ranks: progress along the route and the rank it gives back.
class IRacer {
public:
    virtual ~IRacer() = default;
    /// Metres along the route.
    virtual float ProgressDistance() const = 0;
    /// 1 = first.
    virtual void SetRank(int rank) = 0;
};
