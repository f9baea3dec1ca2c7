#pragma once
#include <tuple>
#include <vector>

#include "engine/save/FieldTable.h"
#include "foundation/CupType.h"
#include "foundation/VehicleClass.h"
#include "foundation/UserLicenseCourse.h"

/// The player's progress in the licence of one vehicle class.
struct UserLicense {
    VehicleClass vehicleClass = VehicleClass::Rally2WD;
    std::vector<UserLicenseCourse> courses;  // in the order first recorded
    bool completed = false;

    UserLicense() = default;
    explicit UserLicense(VehicleClass cls) : vehicleClass(cls) {}

    int completedCourseCount() const { return static_cast<int>(courses.size()); }
    /// Appends the course unless a course with its index is already recorded.
    void AddCourse(const UserLicenseCourse& course);
    bool IsCourseCompleted(int index) const;
    /// The first recorded course with that index, or null.
    UserLicenseCourse* FindCourseByInd(int index);
    const UserLicenseCourse* FindCourseByInd(int index) const;
    /// Sets and returns completed = (recorded course count == courseCount).
    bool CheckCompleted(int courseCount);
    /// The last recorded course, or null.
    const UserLicenseCourse* GetLastCourse() const;
    /// That course's score; 0 when not recorded.
    float GetCourseScore(int index) const;
    /// Whether the first recorded course with that index holds the cup; false without one.
    bool CourseContainsCup(int index, CupType cup) const;

    static constexpr auto Fields() {
        return std::tuple{MakeField("vehicleClass", &UserLicense::vehicleClass),
                          MakeField("courses", &UserLicense::courses), MakeField("completed", &UserLicense::completed)};
    }
};
