/*
 * Reads a track definition from JSON into a TrackDefinition and refuses values outside fixed
 * limits. Load reads the file and passes its text to Parse, which passes the parsed JSON to
 * FromJson, where the checks are; the source name goes along for use in error messages. The
 * required fields come first, and an optional block that is absent leaves its fields at their
 * defaults. Order matters: `closed` decides how the centre line is checked, and the route length
 * summed there later limits the arena checkpoints. The code after a failed check counts on Fail
 * not returning.
 */
#include "scenes/TrackDefinition.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "foundation/ContentError.h"
#include "foundation/ContentReader.h"

using nlohmann::json;

namespace {
// Bounds of a track: generous for designers, small enough that the builder's meshes and props
// stay within memory and its sample loops within float precision.
constexpr size_t kMaxCenterPoints = 2000;
constexpr float kMaxCoordinate = 50'000;  // m from the origin, x and z
constexpr float kMaxHeight = 5'000;       // m, y
// The error texts for coordinates and route length spell out 50000 and 5000 by hand, so a change
// to these limits must be made there too.
constexpr float kMaxRouteLength = 50'000; // m along the control points
constexpr long long kMaxProps = 5'000;    // trees, rocks and cones each
constexpr float kMaxFogDistance = 50'000; // m
constexpr size_t kMaxArenaCheckpoints = 200;

// Reads a colour keeping the definition's own wording for a malformed one.
void ReadColor(ContentReader& r, std::string_view key, Color& out) {
    // A missing key leaves `out` untouched, so the caller's default colour stays.
    if (!r.Has(key)) return;
    const json& v = r.Raw(key);
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) r.Fail(key, "must be [r, g, b] or [r, g, b, a]");
    // Alpha starts at 1, so a colour of three numbers is opaque. The size check above keeps the
    // loop inside these four slots.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < v.size(); ++i) {
        c[i] = r.NumberAt(v[i], r.FieldPath(key));
        if (c[i] < 0 || c[i] > 1) r.Fail(key, "components must be in 0..1");
    }
    out = Color(c[0], c[1], c[2], c[3]);
}
}  // namespace

TrackDefinition TrackDefinition::Load(const std::string& path) {
    std::ifstream in(path);
    // The field name is empty because the failure concerns the whole file and not one entry.
    if (!in) throw ContentError(path, "", "cannot open the file");
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path);
}

// Takes text from any origin; `source` is a label for messages and is not opened.
TrackDefinition TrackDefinition::Parse(const std::string& text, const std::string& source) {
    return FromJson(ContentReader::ParseDefinition(source, text), source);
}

TrackDefinition TrackDefinition::FromJson(const json& j, const std::string& source) {
    ContentReader r(source, j);
    TrackDefinition d;
    // The order of the tests matters: the value is read as text only once it is known to be there
    // and to be a string.
    if (!r.Has("sceneName") || !r.Raw("sceneName").is_string() || r.Raw("sceneName").get<std::string>().empty())
        r.Fail("sceneName", "must be a non-empty text");
    d.sceneName = r.RequireId("sceneName");
    // The type is checked before the read so that a missing or non-boolean value gets this
    // wording. The flag has no fallback, because the point count and the length below depend on
    // it.
    if (!r.Has("closed") || !r.Raw("closed").is_boolean()) r.Fail("closed", "must be true or false");
    r.Read("closed", d.closed);
    if (!r.Has("surface")) r.Fail("surface", "must be asphalt, gravel or snow");
    r.ReadEnum("surface", d.surface, {"asphalt", "gravel", "snow"});
    if (!r.Has("roadWidth")) r.Fail("roadWidth", "is missing");
    r.Read("roadWidth", d.roadWidth);
    r.Check(d.roadWidth >= 4 && d.roadWidth <= 40, "roadWidth", "must be 4..40 m");

    if (!r.Has("centerLine") || !r.Raw("centerLine").is_array()) r.Fail("centerLine", "must be a list of [x, y, z]");
    const json& line = r.Raw("centerLine");
    // The size is checked before the loop, so an oversized list is refused before any of its
    // points are read.
    r.Check(line.size() <= kMaxCenterPoints, "centerLine", "at most " + std::to_string(kMaxCenterPoints) + " points");
    for (size_t i = 0; i < line.size(); ++i) {
        const std::string at = r.FieldPath("centerLine[" + std::to_string(i) + "]");
        // `at` is already a full field path, so the error is thrown directly instead of through
        // Fail, which takes a key.
        if (!line[i].is_array() || line[i].size() != 3) throw ContentError(source, at, "must be [x, y, z]");
        Vector3 p = r.VectorAt(line[i], at);
        if (std::abs(p.x) > kMaxCoordinate || std::abs(p.z) > kMaxCoordinate || std::abs(p.y) > kMaxHeight)
            throw ContentError(source, at, "must lie within 50000 m of the origin (5000 m in height)");
        d.centerLine.push_back(p);
    }
    // A closed line needs three points and an open one two, the same minimum that TrackCurve's
    // constructor enforces.
    if (d.centerLine.size() < (d.closed ? 3u : 2u)) r.Fail("centerLine", "needs at least 3 points (2 for an open route)");
    float length = 0;
    for (size_t i = 1; i < d.centerLine.size(); ++i) {
        const float step = Vector3::Distance(d.centerLine[i - 1], d.centerLine[i]);
        // Neighbouring points must be at least 1 m apart: a step of 0.8 m is refused, one of
        // exactly 1 m passes.
        if (step < 1.0f) r.Fail("centerLine[" + std::to_string(i) + "]", "lies on the point before it");
        length += step;
    }
    // A closed route also counts the way from the last point back to the first: a square with 100
    // m sides adds up to 300 in the loop and 400 here.
    if (d.closed) length += Vector3::Distance(d.centerLine.back(), d.centerLine.front());
    // This is the length of the straight lines between control points, not of the smooth curve
    // drawn through them.
    r.Check(length <= kMaxRouteLength, "centerLine", "the route must be at most 50000 m long");

    if (r.Has("sky")) {
        ContentReader s = r.Object("sky");
        ReadColor(s, "top", d.skyTop);
        ReadColor(s, "horizon", d.skyHorizon);
        ReadColor(s, "ground", d.skyGround);
        s.Finish();
    }
    if (r.Has("light")) {
        ContentReader l = r.Object("light");
        l.Read("pitch", d.lightPitch, -90.0f, 90.0f);
        l.Read("yaw", d.lightYaw, -360.0f, 360.0f);
        ReadColor(l, "color", d.lightColor);
        l.Read("intensity", d.lightIntensity, 0.0f, 10.0f);
        ReadColor(l, "ambient", d.ambient);
        l.Finish();
    }
    if (r.Has("fog")) {
        ContentReader f = r.Object("fog");
        // The block's presence alone turns fog on, even when it sets none of the values.
        d.fog = true;
        ReadColor(f, "color", d.fogColor);
        f.Read("start", d.fogStart, 0.0f, kMaxFogDistance);
        f.Read("end", d.fogEnd, 0.0f, kMaxFogDistance);
        // Compared once both values are read, since the separate ranges cannot tell whether the
        // fog ends before it starts. Equal distances are refused too.
        f.Check(d.fogEnd > d.fogStart, "end", "must be beyond fog.start");
        f.Finish();
    }
    if (r.Has("tunnels")) {
        if (!r.Raw("tunnels").is_array()) r.Fail("tunnels", "must be a list");
        for (ContentReader& t : r.Objects("tunnels")) {
            // Both ends are required, so a tunnel never falls back on a default for one of them.
            if (!t.Has("start") || !t.Has("end")) t.Fail("", "needs start and end");
            Tunnel tu;
            t.Read("start", tu.start);
            t.Read("end", tu.end);
            // 0.4 to 0.6 passes; 0.02 to 0.3 fails because its start is below 0.05. Each tunnel is
            // checked by itself, not against the others.
            t.Check(tu.start >= 0.05f && tu.end <= 0.95f && tu.end > tu.start, "",
                    "start and end must be fractions with 0.05 <= start < end <= 0.95");
            t.Finish();
            d.tunnels.push_back(tu);
        }
    }
    if (r.Has("wetPatches")) {
        if (!r.Raw("wetPatches").is_array()) r.Fail("wetPatches", "must be a list");
        for (ContentReader& w : r.Objects("wetPatches")) {
            WetPatch p;
            w.Read("at", p.at, 0.0f, 1.0f);
            w.Read("length", p.length, 2.0f, 500.0f);
            w.Read("resolution", p.resolution, 16, 2048);
            w.Read("strength", p.strength, 0.0f, 1.0f);
            // The one field of a patch whose absence is refused explicitly here; the numeric
            // fields are just held to their ranges.
            if (!w.Has("reflectLayers")) w.Fail("reflectLayers", "must list the layers the mirror shows");
            w.Read("reflectLayers", p.reflectLayers);
            w.Finish();
            d.wetPatches.push_back(p);
        }
    }
    if (r.Has("props")) {
        ContentReader p = r.Object("props");
        p.Read("seed", d.seed, 0, std::numeric_limits<int>::max());
        // The limit applies to each kind separately, so a track may ask for up to 15000 props in
        // all.
        p.Read("trees", d.trees, 0, kMaxProps);
        p.Read("rocks", d.rocks, 0, kMaxProps);
        p.Read("cones", d.cones, 0, kMaxProps);
        p.Finish();
    }
    if (r.Has("arenaCheckpoints")) {
        const json& list = r.Raw("arenaCheckpoints");
        if (!list.is_array()) r.Fail("arenaCheckpoints", "must be a list of distances along the route (m)");
        r.Check(list.size() <= kMaxArenaCheckpoints, "arenaCheckpoints",
                "at most " + std::to_string(kMaxArenaCheckpoints) + " positions");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = r.FieldPath("arenaCheckpoints[" + std::to_string(i) + "]");
            const float dist = r.NumberAt(list[i], at);
            // `length` is the control-point length from above, with both ends allowed: a 400 m
            // route accepts 0 and 400. The condition is written as a negated range so that a value
            // that is not a number would fail as well.
            if (!(dist >= 0 && dist <= length)) throw ContentError(source, at, "must lie on the route: 0.." +
                                                                   std::to_string(static_cast<int>(length)) + " m");
            d.arenaCheckpoints.push_back(dist);
        }
    }
    // Any count is read; a race scene refuses fewer than three when it is built.
    if (r.Has("startLights")) r.Read("startLights", d.startLights, 0, 4);
    // Comes after the last key has been read, as with the nested readers above.
    r.Finish();
    return d;
}
