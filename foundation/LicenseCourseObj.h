#pragma once
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "foundation/CupType.h"
#include "foundation/UserLicenseCourse.h"

struct LicenseCourse;

/// One course of the licence scene: where its car starts, its finish and the result of this
/// visit. Its object holds the course's cones, boxes and triggers and is active only while the
/// course is the current one.
class LicenseCourseObj : public Behaviour {
public:
    bool showAd = false;
    LicenseCourse* course = nullptr;  // the catalogue's course (its `completed` mirrors progress)
    Ref<Transform> playerSpawnpoint;
    int startWaypointIndex = 0;  // route node the course's progress starts from
    Ref<GameObject> finishTrigger;
    std::string licenseNameNo;  // "B - 3"
    float score = 0;            // seconds
    CupType cup = CupType::Bronz;
    bool wonCup = false, played = false, completed = false, crashed = false;
    /// A copy of the player's record of the course, when there is one.
    std::optional<UserLicenseCourse> userCourse;

    /// Binds the course and its standing; shows the object exactly when `active`.
    void Set(LicenseCourse* m_course, const std::string& m_licenseNameNo, float m_score, bool active, bool m_played,
             CupType m_cup, bool m_wonCup, const UserLicenseCourse* m_userCourse);
    /// Records a run's result; the course counts as played.
    void SetVals(float m_score, bool m_wonCup, CupType m_cup, bool m_completed, bool m_crashed);
    /// Shows or hides the course's object.
    void Activate(bool active);

    bool hasGoldCup() const { return HasCup(CupType::Gold); }
    bool hasSilverCup() const { return HasCup(CupType::Silver); }
    bool hasBronzeCup() const { return HasCup(CupType::Bronz); }
    bool WonGoldCup() const { return wonCup && cup == CupType::Gold; }
    bool WonSilverCup() const { return wonCup && cup == CupType::Silver; }
    bool WonBronzeCup() const { return wonCup && cup == CupType::Bronz; }
    /// The score as a race time.
    std::string scoreTxt() const;
    /// The course's description ("" without a course).
    std::string description() const;

    bool takesStepCallbacks() const override { return false; }

private:
    /// Completed, with a player's record that holds the cup.
    bool HasCup(CupType c) const;
};
