#pragma once
#include <memory>
#include <string>

#include "foundation/LevelValues.h"
#include "foundation/ModeClass.h"
#include "foundation/ReplayData.h"

class ModeCore;
class Track;
class License;
struct CareerEvent;
struct LicenseCourse;

/// The race being set up or run. The run-time class tells the mode (modeClass(), compared for
/// exact equality); the builders below derive the level values. The mode definition, licence and
/// course belong to the catalogues, which outlive every mode object.
class Mode {
public:
    const ModeCore* modeCore = nullptr;
    /// The race set-up; a career race shares it with its event's record.
    std::shared_ptr<LevelValues> levelValues;
    std::string careerSeasonId;
    std::string careerEventId;
    std::string levelScore;
    ReplayData replayData;  // the current licence course's demonstration run (shared lists)
    License* currentLicense = nullptr;
    LicenseCourse* currentCourse = nullptr;

    /// An empty mode (after a reset).
    Mode() = default;
    /// A mode with its definition only.
    explicit Mode(const ModeCore* core);
    /// A training or arena race on a track.
    Mode(const Track& track, const ModeCore* core);
    /// A career race: takes the event's own level values and writes into them.
    Mode(CareerEvent& careerEvent, const ModeCore* core);
    /// A licence course race (the mission stays Classic until a course is selected).
    Mode(const ModeCore* core, License* license, LicenseCourse* course);
    virtual ~Mode() = default;
    Mode(const Mode&) = delete;
    Mode& operator=(const Mode&) = delete;

    /// The class of this object.
    virtual ModeClass modeClass() const { return ModeClass::Mode; }

    /// Makes another course of the licence current: time-trial mission, its cups and demo run.
    void SelectCourse(LicenseCourse* m_course);
};
