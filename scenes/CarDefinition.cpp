/*
 * A definition starts with the struct's defaults and is overwritten field by field from JSON, with
 * the first bad value ending the read. The id and the body sizes are required, while tuning,
 * centre of mass and colours may be left out and then keep their defaults. Order matters: the
 * checks that compare fields, such as wheels against body, rely on sizes that have already been
 * read and bounded.
 */
#include "scenes/CarDefinition.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/ContentError.h"
#include "foundation/ContentReader.h"

using nlohmann::json;

CarDefinition CarDefinition::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw ContentError(path, "", "cannot open the file");
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path);
}

namespace {
// A number of the template within lo..hi.
void ReadNumber(ContentReader& r, const char* key, float& out, float lo, float hi) {
    if (!r.Raw(key).is_number()) r.Fail(key, "must be a number");
    r.Read(key, out);
    // Written as a negated inside test so that NaN, which fails every comparison, is rejected too.
    // The limits themselves are allowed.
    if (!(out >= lo && out <= hi)) r.Fail(key, "must be in " + std::to_string(lo) + ".." + std::to_string(hi));
}
}  // namespace

CarDefinition CarDefinition::Parse(const std::string& text, const std::string& source) {
    const json j = ContentReader::ParseDefinition(source, text);
    ContentReader r(source, j);
    CarDefinition d;
    if (!r.Has("vehicleId") || !r.Raw("vehicleId").is_string()) r.Fail("vehicleId", "must be a text");
    d.vehicleId = r.RequireId("vehicleId");
    r.ReadEnum("shape", d.shape, {"hatch", "sedan", "coupe", "suv"});

    // Every size is required and bounded; lengths in m, mass in kg.
    const struct { const char* key; float* field; float lo, hi; } sizes[] = {
        {"length", &d.length, 2.5f, 6.0f},          {"width", &d.width, 1.3f, 2.5f},
        {"height", &d.height, 1.0f, 2.2f},          {"wheelBase", &d.wheelBase, 1.8f, 4.0f},
        {"trackWidth", &d.trackWidth, 1.1f, 2.2f},  {"wheelRadius", &d.wheelRadius, 0.2f, 0.5f},
        {"wheelWidth", &d.wheelWidth, 0.12f, 0.4f}, {"mass", &d.mass, 400.0f, 4000.0f},
    };
    for (const auto& s : sizes) {
        if (!r.Has(s.key)) r.Fail(s.key, "is missing");
        ReadNumber(r, s.key, *s.field, s.lo, s.hi);
    }
    // Tuning the template may set (drag in the body's own units, ratios unitless).
    if (r.Has("drag")) ReadNumber(r, "drag", d.drag, 0.0f, 1.0f);
    if (r.Has("gearRatios")) {
        const json& g = r.Raw("gearRatios");
        if (!g.is_array() || g.size() < 2 || g.size() > 10) r.Fail("gearRatios", "must list 2 to 10 ratios");
        for (const json& ratio : g) {
            const float v = r.NumberAt(ratio, r.FieldPath("gearRatios"));
            if (v <= 0) r.Fail("gearRatios", "must hold positive numbers");
            // Each ratio must be strictly below the one before: 3.5, 2.1, 1.4 passes, while 3.5,
            // 2.1, 2.1 fails at the third. The first has nothing to compare with.
            if (!d.gearRatios.empty() && v >= d.gearRatios.back()) r.Fail("gearRatios", "must fall from gear to gear");
            d.gearRatios.push_back(v);
        }
    }
    if (r.Has("effectiveGearRatio")) ReadNumber(r, "effectiveGearRatio", d.effectiveGearRatio, 0.5f, 10.0f);
    if (r.Has("assistIntensity")) ReadNumber(r, "assistIntensity", d.assistIntensity, 0.0f, 0.9f);
    if (r.Has("assistMaxSteerAngle")) ReadNumber(r, "assistMaxSteerAngle", d.assistMaxSteerAngle, 0.0f, 120.0f);
    if (r.Has("burnout")) {
        if (!r.Raw("burnout").is_boolean()) r.Fail("burnout", "must be true or false");
        r.Read("burnout", d.burnout);
    }
    // Each wheel reaches one radius past its axle, so the span is the wheelbase plus two radii. A
    // wheelbase of 3.6 with radius 0.35 spans 4.3 m and fails on a 4.2 m body, though each size is
    // within its own limits.
    if (d.wheelBase + 2 * d.wheelRadius > d.length) r.Fail("wheelBase", "the wheels must fit inside the body length");
    if (d.trackWidth > d.width) r.Fail("trackWidth", "must not exceed the body width");
    if (r.Has("centerOfMass")) {
        const json& c = r.Raw("centerOfMass");
        if (!c.is_array() || c.size() != 3) r.Fail("centerOfMass", "must be [x, y, z]");
        r.Read("centerOfMass", d.centerOfMass);
        // The origin is midway between the sides and on the ground, so x and z may go half the
        // size either way but y runs from 0 to the height. With the default sizes that is x within
        // 0.875, y in 0..1.4 and z within 2.0.
        if (std::fabs(d.centerOfMass.x) > d.width / 2 || d.centerOfMass.y < 0 || d.centerOfMass.y > d.height ||
            std::fabs(d.centerOfMass.z) > d.length / 2)
            r.Fail("centerOfMass", "must lie inside the body");
    }
    if (r.Has("colors")) {
        ContentReader c = r.Object("colors");
        // Each colour is optional by itself; the pointer sends the result to the matching field,
        // and a missing key leaves that field's default.
        for (auto [key, target] : {std::pair{"body", &d.body}, {"glass", &d.glass}, {"tyre", &d.tyre}, {"rim", &d.rim}}) {
            if (!c.Has(key)) continue;
            const json& v = c.Raw(key);
            if (!v.is_array() || (v.size() != 3 && v.size() != 4)) c.Fail(key, "must be [r, g, b] or [r, g, b, a]");
            // Alpha starts at 1, so a three-part colour comes out opaque.
            float comp[4] = {0, 0, 0, 1};
            for (size_t k = 0; k < v.size(); ++k) {
                comp[k] = c.NumberAt(v[k], c.FieldPath(key));
                if (comp[k] < 0 || comp[k] > 1) c.Fail(key, "components must be in 0..1");
            }
            *target = Color(comp[0], comp[1], comp[2], comp[3]);
        }
        c.Finish();
    }
    r.Finish();
    return d;
}
