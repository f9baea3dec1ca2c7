/*
 * Records course results and finds them by a linear search on the course index. AddCourse keeps
 * one record per index, which lets CheckCompleted judge the licence by the number of records
 * alone. The other queries go through FindCourseByInd and have a fallback for a missing record.
 */
#include "foundation/UserLicense.h"

void UserLicense::AddCourse(const UserLicenseCourse& course) {
    // One record per course index: a second result for a recorded index is an update, not a row.
    if (IsCourseCompleted(course.index)) return;
    // May reallocate the vector, so pointers from FindCourseByInd or GetLastCourse must not be
    // kept across this call.
    courses.push_back(course);
}

bool UserLicense::IsCourseCompleted(int index) const { return FindCourseByInd(index) != nullptr; }

UserLicenseCourse* UserLicense::FindCourseByInd(int index) {
    for (UserLicenseCourse& c : courses)
        if (c.index == index) return &c;
    return nullptr;
}

const UserLicenseCourse* UserLicense::FindCourseByInd(int index) const {
    for (const UserLicenseCourse& c : courses)
        if (c.index == index) return &c;
    return nullptr;
}

bool UserLicense::CheckCompleted(int courseCount) {
    // Exact match: with 5 records a courseCount of 5 sets the flag, while 4 or 6 clears it, even
    // if it was set before.
    completed = completedCourseCount() == courseCount;
    return completed;
}

const UserLicenseCourse* UserLicense::GetLastCourse() const { return courses.empty() ? nullptr : &courses.back(); }

float UserLicense::GetCourseScore(int index) const {
    const UserLicenseCourse* c = FindCourseByInd(index);
    // Lower scores are better, so check IsCourseCompleted before comparing this 0 with a real
    // time.
    return c ? c->score : 0.0f;
}

bool UserLicense::CourseContainsCup(int index, CupType cup) const {
    const UserLicenseCourse* c = FindCourseByInd(index);
    return c && c->HasCup(cup);
}
