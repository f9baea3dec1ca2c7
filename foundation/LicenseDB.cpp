/*
 * Indexes the licences owned by licenseObjs and keeps their completion flags in step with the
 * player's record. Init must run after licenseObjs is filled and again whenever it changes,
 * because licenses and licensesByClass hold plain pointers into it. The lookups and SetCompleted
 * work on those two indexes, so before Init they find nothing.
 */
#include "foundation/LicenseDB.h"

#include "foundation/UserLicense.h"

void LicenseDB::Init() {
    licensesByClass.clear();
    licenses.clear();
    for (auto& obj : licenseObjs) {
        if (!obj) continue;
        License& license = obj->license;
        license.completed = false;
        for (LicenseCourse& course : license.courses) course.completed = false;
        licenses.push_back(&license);
        // emplace keeps an existing entry, so a second licence of the same class is listed in
        // licenses but not found by FindLicense.
        licensesByClass.emplace(license.vehicleClass, &license);
    }
}

int LicenseDB::GetIndexOf(const std::string& id) const {
    for (size_t i = 0; i < licenses.size(); ++i)
        if (licenses[i]->id == id) return static_cast<int>(i);
    // 0 is also the position of the first licence, so the result alone does not show that the id
    // exists.
    return 0;
}

int LicenseDB::GetLicenseCourseCount(VehicleClass m_vehicleClass) const {
    License* license = FindLicense(m_vehicleClass);
    return license ? static_cast<int>(license->courses.size()) : 0;
}

License* LicenseDB::FindLicense(VehicleClass m_vehicleClass) const {
    auto it = licensesByClass.find(m_vehicleClass);
    return it == licensesByClass.end() ? nullptr : it->second;
}

void LicenseDB::SetCompleted(const UserLicense& userLicense) {
    License* registered = FindLicense(userLicense.vehicleClass);
    for (License* license : licenses) {
        if (!license || license->vehicleClass != userLicense.vehicleClass) continue;
        license->completed = userLicense.completed;
        if (registered) registered->completed = userLicense.completed;
        for (size_t j = 0; j < license->courses.size(); ++j) {
            // The player's record is asked by the course's own index, while the mirror below goes
            // by list position j.
            const bool done = userLicense.IsCourseCompleted(license->courses[j].index);
            license->courses[j].completed = done;
            // The class's registered licence mirrors the same position.
            if (registered && j < registered->courses.size()) registered->courses[j].completed = done;
        }
    }
}

void LicenseDB::ClearCompleted() {
    for (License* license : licenses) {
        if (!license) continue;
        license->completed = false;
        for (LicenseCourse& course : license->courses) course.completed = false;
    }
}
