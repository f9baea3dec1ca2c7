#include "foundation/UserLicense.h"
void UserLicense::AddCourse(const UserLicenseCourse& course) {}
bool UserLicense::IsCourseCompleted(int index) const { return false; }
UserLicenseCourse* UserLicense::FindCourseByInd(int index) { return nullptr; }
const UserLicenseCourse* UserLicense::FindCourseByInd(int index) const { return nullptr; }
bool UserLicense::CheckCompleted(int courseCount) { return false; }
const UserLicenseCourse* UserLicense::GetLastCourse() const { return nullptr; }
float UserLicense::GetCourseScore(int index) const { return 0; }
bool UserLicense::CourseContainsCup(int index, CupType cup) const { return false; }
