#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/CareerSeasonObj.h"
#include "foundation/Season.h"

/// The career catalogue: owns the seasons and lists them for the menus.
class CareerDB {
public:
    struct AllSeasons {
        std::vector<std::unique_ptr<CareerSeasonObj>> careerSeasons;
    };

    AllSeasons allSeasons;
    std::vector<Season*> Seasons;  // built by Init; a position whose asset has no season is null

    /// Clears the completion flags and lists the seasons; an empty catalogue leaves Seasons as it was.
    void Init();
    /// Position of the first season with that id, or -1.
    int GetIndex(const std::string& id) const;
    /// Position of the first event with that id in the season at seasonInd; -1 when either is missing.
    int GetEventIndex(int seasonInd, const std::string& eventId) const;
    /// The first season with that id, or null.
    Season* FindSeason(const std::string& seasonId) const;
    /// Marks every season and event not completed.
    void ClearCompleted();
};
