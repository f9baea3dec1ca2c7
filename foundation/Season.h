#pragma once
#include <string>
#include <vector>

#include "foundation/CareerEvent.h"
#include "foundation/ScoreMoney.h"
#include "foundation/VehicleClass.h"

/// A career season: a series of events for one vehicle class.
class Season {
public:
    std::string id;
    std::vector<CareerEvent> careerEvents;  // play order
    VehicleClass vehicleClass = VehicleClass::Rally2WD;  // the licence the season requires
    std::vector<std::string> vehicles;  // vehicle ids allowed in the season's garage
    ScoreMoney goldScore;
    ScoreMoney silverScore;
    ScoreMoney bronzeScore;
    std::string menuAtlas;
    std::string menuSpriteName;
    std::vector<std::string> localizeTitles;
    bool completed = false;

    /// Marks the first event with that id completed, then re-checks the season.
    void SetEventCompleted(const std::string& eventId);
    /// Marks every event whose id is listed completed, then re-checks the season.
    void SetEventsCompleted(const std::vector<std::string>& events);
    /// completed = every event is completed (true for a season without events).
    void CheckSeasonCompleted();
    /// Re-checks, then returns completed.
    bool GetCompleted();
    /// The first event with that id, or null.
    CareerEvent* FindEvent(const std::string& eventId);
    /// The event just before the first event with that id; null for the first event or an unknown id.
    CareerEvent* GetPrevEvent(const std::string& eventId);
    /// Position of the first event not completed; 0 when all are completed.
    int GetUnCompletedEventInd() const;
};
