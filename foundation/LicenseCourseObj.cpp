/*
 * Holds the standing of one course in the scene and answers what the displays ask of it. Set binds
 * the course and the player's record; SetVals then overwrites the result after a run without
 * touching that record.
 */
#include "foundation/LicenseCourseObj.h"

#include "engine/core/Log.h"
#include "foundation/Custom.h"
#include "foundation/LicenseCourse.h"

void LicenseCourseObj::Set(LicenseCourse* m_course, const std::string& m_licenseNameNo, float m_score, bool active,
                           bool m_played, CupType m_cup, bool m_wonCup, const UserLicenseCourse* m_userCourse) {
    course = m_course;
    licenseNameNo = m_licenseNameNo;
    score = m_score;
    // Until a run ends, a course counts as completed exactly when it was played; SetVals can set
    // the two apart.
    played = completed = m_played;
    cup = m_cup;
    wonCup = m_wonCup;
    crashed = false;
    // The record is copied, so later progress shows in HasCup only after another Set.
    if (m_userCourse) userCourse = *m_userCourse;
    else userCourse.reset();
    Activate(active);
    if (!playerSpawnpoint) Log::Warning("spawnpoint yok");
}

void LicenseCourseObj::SetVals(float m_score, bool m_wonCup, CupType m_cup, bool m_completed, bool m_crashed) {
    score = m_score;
    wonCup = m_wonCup;
    cup = m_cup;
    completed = m_completed;
    crashed = m_crashed;
    played = true;
}

void LicenseCourseObj::Activate(bool active) { gameObject()->SetActive(active); }

std::string LicenseCourseObj::scoreTxt() const { return Custom::Time2String(score); }

std::string LicenseCourseObj::description() const { return course ? course->description : std::string(); }

bool LicenseCourseObj::HasCup(CupType c) const { return completed && userCourse && userCourse->HasCup(c); }
