/*
 * Converts demonstration runs between JSON and the ReplayData of the licence courses. Read takes
 * one entry at a time: CourseOf finds the course, ReadRow checks and unpacks each row, and the
 * finished lists are moved into the course. Write goes the other way through Row, so ReadRow and
 * Row must agree on the order of values and on the flag bits. Read needs db.licenseObjs filled but
 * does not use the indexes built by LicenseDB::Init. When an entry is refused, courses from
 * earlier entries keep the runs they were given.
 */
#include "foundation/LicenseDemoContent.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>

#include "foundation/ContentError.h"
#include "foundation/ContentReader.h"

namespace {
using nlohmann::json;

constexpr float kMaxRunTime = 3600;        // s
constexpr double kMaxValue = 1e6;          // no position, speed or time of a course is beyond it
constexpr float kRotationTolerance = 0.01f;  // how far a stored rotation may be from unit length
constexpr int kRefreshed = 1, kGas = 2, kFootbrake = 4, kHandbrake = 8;

// Rounds to `places` decimals, so the file stays small and reads back the value it shows.
double Round(double v, int places) {
    // With 3 places, 1.23456 becomes 1234.56, is rounded to 1235 and comes back as 1.235.
    const double scale = std::pow(10.0, places);
    return std::round(v * scale) / scale;
}

Snapshot ReadRow(const ContentReader& r, const std::string& where, const json& row, float& time) {
    auto fail = [&](const std::string& reason) -> void { throw ContentError(r.file(), where, reason); };
    // The size is checked first because v below has a fixed length and the loop runs over the
    // row's own size.
    if (!row.is_array() || row.size() != LicenseDemoContent::kRowSize)
        fail("a sample is a list of " + std::to_string(LicenseDemoContent::kRowSize) + " numbers (" +
             LicenseDemoContent::kRowFormat + ")");
    float v[LicenseDemoContent::kRowSize];
    for (size_t i = 0; i < row.size(); ++i) {
        if (!row[i].is_number()) fail("value " + std::to_string(i) + " is not a number");
        const double d = row[i].get<double>();
        // The check is made on the double, before narrowing to float.
        if (!std::isfinite(d) || std::fabs(d) > kMaxValue) fail("value " + std::to_string(i) + " is out of range");
        v[i] = static_cast<float>(d);
    }
    time = v[0];
    Snapshot s;
    s.position = {v[1], v[2], v[3]};
    s.rotation = Quaternion(v[4], v[5], v[6], v[7]);
    const float length = std::sqrt(v[4] * v[4] + v[5] * v[5] + v[6] * v[6] + v[7] * v[7]);
    // Stored components are rounded to 5 decimals, so the length is rarely exactly 1; anything
    // from about 0.99 to 1.01 passes.
    if (std::fabs(length - 1) > kRotationTolerance) fail("the rotation (values 4..7) must be a unit quaternion");
    s.velocity = {v[8], v[9], v[10]};
    s.angularVelocity = {v[11], v[12], v[13]};
    const float flags = v[14];
    // The flags arrive as a float like the other values, so they must be proved whole before the
    // cast. 15 is all four bits together; 5 is 1 + 4, which means refreshed and foot brake.
    if (flags != std::floor(flags) || flags < 0 || flags > 15) fail("the flags (value 14) must be a whole number 0..15");
    const int f = static_cast<int>(flags);
    s.refreshed = f & kRefreshed;
    s.gasPressed = f & kGas;
    s.footbrakePressed = f & kFootbrake;
    s.handbrakePressed = f & kHandbrake;
    if (v[15] < -1 || v[15] > 1) fail("the steering (value 15) must be within -1..1");
    s.steering = v[15];
    return s;
}

// Returns a reference into db, so the caller fills the catalogue's own course. The code after each
// check relies on Fail throwing.
LicenseCourse& CourseOf(ContentReader& r, LicenseDB& db) {
    const std::string id = r.RequireId("licence");
    License* licence = nullptr;
    for (auto& obj : db.licenseObjs)
        if (obj->license.id == id) licence = &obj->license;
    if (!licence) r.Fail("licence", "no licence with id \"" + id + "\" in licenses.json");
    int index = 0;
    r.Require("course");
    r.Read("course", index, 0, 1000);
    // The 1000 given to Read is a fixed limit; the real one is the licence's course count. The
    // number is a position in the list: with 5 courses, 4 is the last one accepted.
    if (static_cast<size_t>(index) >= licence->courses.size())
        r.Fail("course", "licence \"" + id + "\" has " + std::to_string(licence->courses.size()) + " courses (0.." +
                             std::to_string(licence->courses.size() - 1) + ")");
    return licence->courses[index];
}
}  // namespace

void LicenseDemoContent::Read(const json& doc, LicenseDB& db) {
    ContentReader root(kFile, doc);
    std::string legend;
    // The legend is read but not compared with anything; rows are decoded by the fixed order in
    // ReadRow.
    root.Read("format", legend);
    root.Require("demos");
    std::map<const LicenseCourse*, std::string> seen;
    for (ContentReader& r : root.Objects("demos")) {
        LicenseCourse& course = CourseOf(r, db);
        // Keyed by the course's address, which stays valid because the loop does not resize any
        // course list. The stored path lets the error name the earlier entry.
        auto [it, fresh] = seen.emplace(&course, r.path());
        if (!fresh) r.Fail("course", "a second run for this course (the first is " + it->second + ")");
        const json& rows = r.Raw("samples");
        if (!rows.is_array() || rows.empty()) r.Fail("samples", "a run needs at least one sample");
        auto snapshots = std::make_shared<std::vector<Snapshot>>();
        auto times = std::make_shared<std::vector<float>>();
        snapshots->reserve(rows.size());
        times->reserve(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const std::string where = r.FieldPath("samples") + "[" + std::to_string(i) + "]";
            float time = 0;
            snapshots->push_back(ReadRow(r, where, rows[i], time));
            if (time <= 0 || time > kMaxRunTime) throw ContentError(kFile, where, "the time (value 0) must be within 0..3600 s and above 0");
            // Equal times are refused too: 0.1, 0.2, 0.2 fails at the third sample.
            if (!times->empty() && time <= times->back())
                throw ContentError(kFile, where, "the times must increase from sample to sample");
            times->push_back(time);
        }
        r.Finish();
        // Assigned only once the whole run has been checked, so a bad sample leaves the course's
        // previous run in place.
        course.replayData = ReplayData(std::move(snapshots), std::move(times));
    }
    root.Finish();
}

json LicenseDemoContent::Row(const Snapshot& s, float time) {
    const Quaternion& q = s.rotation;
    const int flags = (s.refreshed ? kRefreshed : 0) | (s.gasPressed ? kGas : 0) | (s.footbrakePressed ? kFootbrake : 0) |
                      (s.handbrakePressed ? kHandbrake : 0);
    // The order here must match the positions ReadRow reads. Times have to stay distinct at 4
    // decimals for Read to accept them again: 1.00001 and 1.00002 would both be written as 1.
    return json::array({Round(time, 4), Round(s.position.x, 3), Round(s.position.y, 3), Round(s.position.z, 3),
                        Round(q.x, 5), Round(q.y, 5), Round(q.z, 5), Round(q.w, 5), Round(s.velocity.x, 3),
                        Round(s.velocity.y, 3), Round(s.velocity.z, 3), Round(s.angularVelocity.x, 3),
                        Round(s.angularVelocity.y, 3), Round(s.angularVelocity.z, 3), flags, Round(s.steering, 3)});
}

std::string LicenseDemoContent::Write(const std::vector<Demo>& demos) {
    // The outer layout is put together by hand to get one sample per line; dump is used for
    // strings and rows, which takes care of quoting and escapes.
    std::string out = "{\n  \"format\": " + json(kRowFormat).dump() + ",\n  \"demos\": [";
    for (size_t d = 0; d < demos.size(); ++d) {
        const Demo& demo = demos[d];
        out += d ? ",\n" : "\n";
        out += "    {\n      \"licence\": " + json(demo.licence).dump() + ",\n      \"course\": " +
               std::to_string(demo.course) + ",\n      \"samples\": [";
        // A run with a missing list has no samples, and lists of unequal length are cut to the
        // shorter one. An empty run is written as an empty list, which Read refuses.
        const size_t n = demo.run.snapshots && demo.run.times ? std::min(demo.run.snapshots->size(), demo.run.times->size()) : 0;
        for (size_t i = 0; i < n; ++i)
            out += (i ? ",\n        " : "\n        ") + Row((*demo.run.snapshots)[i], (*demo.run.times)[i]).dump();
        out += "\n      ]\n    }";
    }
    out += "\n  ]\n}\n";
    return out;
}
