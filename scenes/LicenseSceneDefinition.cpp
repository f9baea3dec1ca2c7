#include "scenes/LicenseSceneDefinition.h"

#include <cmath>
#include <cstdio>

#include "foundation/ContentError.h"
#include "foundation/ContentReader.h"
#include "scenes/TrackSceneBuilder.h"

using nlohmann::json;

namespace {
constexpr size_t kMaxCourses = 20;
constexpr long long kMaxCones = 50;     // gates or slalom cones of a course
constexpr float kMinCourse = 50;        // m
constexpr float kRunOut = 30;           // m of road left after the last finish
constexpr float kRunUp = 30;            // m of a brake course before its brake zone
constexpr float kStraightBox = 5;       // degrees the road may turn across a stop box
constexpr float kBendWindow = 10;       // m either side of a point when measuring its turn
constexpr float kBendTurn = 15;         // degrees over the window that make a bend
constexpr float kApexMargin = 20;       // m between a course's ends and its first or last apex

const std::initializer_list<std::string_view> kMissionTypes = {"Drive", "Brake", "Apex", "Distance", "Race"};

float Wrap(float degrees) {
    while (degrees > 180) degrees -= 360;
    while (degrees < -180) degrees += 360;
    return degrees;
}

std::string Metres(float m) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f m", m);
    return buf;
}

// The bends between a and b: the point of sharpest turn of each run of points turning one way.
void FindApexes(const TrackCurve& curve, float a, float b, LicenseSceneDefinition::Course& c) {
    constexpr float step = 2;
    float bestTurn = 0, bestAt = 0;
    auto close = [&] {
        if (bestTurn == 0) return;
        c.apexes.push_back(bestAt);
        c.apexSides.push_back(bestTurn > 0 ? 1.0f : -1.0f);  // heading growing: a right-hand bend
        bestTurn = 0;
    };
    for (float d = a; d <= b; d += step) {
        const float turn = Wrap(curve.HeadingAt(d + kBendWindow) - curve.HeadingAt(d - kBendWindow));
        if (std::fabs(turn) < kBendTurn || (bestTurn != 0 && (turn > 0) != (bestTurn > 0))) {
            close();
            if (std::fabs(turn) < kBendTurn) continue;
        }
        if (std::fabs(turn) > std::fabs(bestTurn)) {
            bestTurn = turn;
            bestAt = d;
        }
    }
    close();
}

LicenseSceneDefinition::Course ReadCourse(ContentReader& r, const TrackCurve& curve, float previousEnd) {
    LicenseSceneDefinition::Course c;
    r.Require("missionType");
    r.ReadEnum("missionType", c.missionType, kMissionTypes);
    const bool brake = c.missionType == LicenseMissionType::Brake;
    const float length = curve.length();
    for (const char* key : {"start", "end"}) r.Require(key);
    r.Read("start", c.start, 0, length);
    r.Read("end", c.end, 0, length);
    r.Check(c.start >= previousEnd, "start", "overlaps the course before it (which ends at " + Metres(previousEnd) + ")");
    r.Check(c.end - c.start >= kMinCourse, "end", "a course is at least " + Metres(kMinCourse) + " long");
    r.Check(c.end <= length - kRunOut, "end",
            "must lie " + Metres(kRunOut) + " before the road's end (the road is " + Metres(length) + " long)");
    r.Read("gates", c.gates, 0, kMaxCones);
    r.Read("slalom", c.slalom, 0, kMaxCones);
    for (const char* key : {"boxLength", "brakeZone"})
        r.Check(brake || !r.Has(key), key, "only a Brake course has a stop box");
    r.Read("boxLength", c.boxLength, 6, 30);
    r.Read("brakeZone", c.brakeZone, 10, 200);
    if (brake) {
        r.Check(c.end - c.start >= c.boxLength + c.brakeZone + kRunUp, "end",
                "a Brake course needs " + Metres(kRunUp) + " of run-up before its brake zone and stop box");
        const float turn = Wrap(curve.HeadingAt(c.end) - curve.HeadingAt(c.end - c.boxLength));
        r.Check(std::fabs(turn) <= kStraightBox, "end", "the stop box must lie on a straight");
    }
    if (c.missionType == LicenseMissionType::Apex) {
        FindApexes(curve, c.start + kApexMargin, c.end - kApexMargin, c);
        r.Check(!c.apexes.empty(), "end", "an Apex course needs a bend between its start and end");
    }
    r.Finish();
    return c;
}
}  // namespace

TrackCurve LicenseSceneDefinition::Curve() const {
    return TrackCurve(road.centerLine, road.closed, TrackSceneBuilder::kSampleSpacing);
}

LicenseSceneDefinition LicenseSceneDefinition::Parse(const std::string& text, const std::string& source) {
    json root = ContentReader::ParseDefinition(source, text);
    if (!root.contains("courses") || !root["courses"].is_array())
        throw ContentError(source, "courses", "must be a list of the licence's courses");
    // The rest of the file is the road, read as a track definition.
    const json courses = root["courses"];
    root.erase("courses");
    LicenseSceneDefinition d;
    d.road = TrackDefinition::FromJson(root, source);
    const TrackCurve curve = d.Curve();

    json holder = {{"courses", courses}};
    ContentReader list(source, holder);
    float previousEnd = 0;
    for (ContentReader& r : list.Objects("courses")) {
        r.Check(d.courses.size() < kMaxCourses, "", "a licence scene has at most " + std::to_string(kMaxCourses) + " courses");
        d.courses.push_back(ReadCourse(r, curve, previousEnd));
        previousEnd = d.courses.back().end;
    }
    list.Check(!d.courses.empty(), "courses", "a licence scene needs at least one course");
    return d;
}
