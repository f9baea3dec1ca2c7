#include "foundation/LicenseCourseObj.h"

#include "foundation/LicenseCourse.h"

void LicenseCourseObj::Set(LicenseCourse* m_course, const std::string& m_licenseNameNo, float m_score, bool active,
                           bool m_played, CupType m_cup, bool m_wonCup, const UserLicenseCourse* m_userCourse) {}
void LicenseCourseObj::SetVals(float m_score, bool m_wonCup, CupType m_cup, bool m_completed, bool m_crashed) {}
void LicenseCourseObj::Activate(bool active) {}
std::string LicenseCourseObj::scoreTxt() const { return {}; }
std::string LicenseCourseObj::description() const { return {}; }
bool LicenseCourseObj::HasCup(CupType c) const { return false; }
