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

CarDefinition CarDefinition::Parse(const std::string& text, const std::string& source) {
    json j;
    try {
        j = ContentReader::Parse(source, text);
    } catch (const ContentError& e) {
        if (!e.field().empty()) throw;
        throw ContentError(source, "(file)", "not valid JSON: " + e.reason());
    }
    if (!j.is_object()) throw ContentError(source, "(file)", "must be an object");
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
        if (!r.Raw(s.key).is_number()) r.Fail(s.key, "must be a number");
        r.Read(s.key, *s.field);
        if (!(*s.field >= s.lo && *s.field <= s.hi))
            r.Fail(s.key, "must be in " + std::to_string(s.lo) + ".." + std::to_string(s.hi));
    }
    if (d.wheelBase + 2 * d.wheelRadius > d.length) r.Fail("wheelBase", "the wheels must fit inside the body length");
    if (d.trackWidth > d.width) r.Fail("trackWidth", "must not exceed the body width");
    if (r.Has("centerOfMass")) {
        const json& c = r.Raw("centerOfMass");
        if (!c.is_array() || c.size() != 3) r.Fail("centerOfMass", "must be [x, y, z]");
        r.Read("centerOfMass", d.centerOfMass);
        if (std::fabs(d.centerOfMass.x) > d.width / 2 || d.centerOfMass.y < 0 || d.centerOfMass.y > d.height ||
            std::fabs(d.centerOfMass.z) > d.length / 2)
            r.Fail("centerOfMass", "must lie inside the body");
    }
    if (r.Has("colors")) {
        ContentReader c = r.Object("colors");
        for (auto [key, target] : {std::pair{"body", &d.body}, {"glass", &d.glass}, {"tyre", &d.tyre}, {"rim", &d.rim}}) {
            if (!c.Has(key)) continue;
            const json& v = c.Raw(key);
            if (!v.is_array() || (v.size() != 3 && v.size() != 4)) c.Fail(key, "must be [r, g, b] or [r, g, b, a]");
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
