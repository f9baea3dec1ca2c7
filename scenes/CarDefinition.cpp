#include "scenes/CarDefinition.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

using nlohmann::json;

CarDefinition CarDefinition::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot open the file");
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path);
}

CarDefinition CarDefinition::Parse(const std::string& text, const std::string& source) {
    auto fail = [&](const std::string& field, const std::string& reason) -> void {
        throw std::runtime_error(source + ": " + field + ": " + reason);
    };
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        fail("(file)", std::string("not valid JSON: ") + e.what());
    }
    if (!j.is_object()) fail("(file)", "must be an object");
    const std::set<std::string> known = {"vehicleId", "shape",      "length",     "width", "height", "wheelBase",
                                         "trackWidth", "wheelRadius", "wheelWidth", "mass",  "centerOfMass", "colors",
                                         "drag", "gearRatios", "effectiveGearRatio", "assistIntensity", "assistMaxSteerAngle", "burnout"};
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!known.count(it.key())) fail(it.key(), "unknown field");
    CarDefinition d;
    if (!j.contains("vehicleId") || !j["vehicleId"].is_string()) fail("vehicleId", "must be a text");
    d.vehicleId = j["vehicleId"];
    std::string shape = j.value("shape", "hatch");
    if (shape == "hatch") d.shape = Shape::Hatch;
    else if (shape == "sedan") d.shape = Shape::Sedan;
    else if (shape == "coupe") d.shape = Shape::Coupe;
    else if (shape == "suv") d.shape = Shape::Suv;
    else fail("shape", "must be hatch, sedan, coupe or suv");
    auto number = [&](const char* field, float& out, float lo, float hi) {
        if (!j.contains(field)) fail(field, "is missing");
        if (!j[field].is_number()) fail(field, "must be a number");
        out = j[field].get<float>();
        if (!(out >= lo && out <= hi)) fail(field, "must be in " + std::to_string(lo) + ".." + std::to_string(hi));
    };
    number("length", d.length, 2.5f, 6.0f);
    number("width", d.width, 1.3f, 2.5f);
    number("height", d.height, 1.0f, 2.2f);
    number("wheelBase", d.wheelBase, 1.8f, 4.0f);
    number("trackWidth", d.trackWidth, 1.1f, 2.2f);
    number("wheelRadius", d.wheelRadius, 0.2f, 0.5f);
    number("wheelWidth", d.wheelWidth, 0.12f, 0.4f);
    number("mass", d.mass, 400.0f, 4000.0f);
    if (j.contains("drag")) number("drag", d.drag, 0.0f, 1.0f);
    if (j.contains("gearRatios")) {
        const json& g = j["gearRatios"];
        if (!g.is_array() || g.size() < 2 || g.size() > 10) fail("gearRatios", "must list 2 to 10 ratios");
        for (const json& r : g) {
            if (!r.is_number() || r.get<float>() <= 0) fail("gearRatios", "must hold positive numbers");
            if (!d.gearRatios.empty() && r.get<float>() >= d.gearRatios.back()) fail("gearRatios", "must fall from gear to gear");
            d.gearRatios.push_back(r.get<float>());
        }
    }
    if (j.contains("effectiveGearRatio")) number("effectiveGearRatio", d.effectiveGearRatio, 0.5f, 10.0f);
    if (j.contains("assistIntensity")) number("assistIntensity", d.assistIntensity, 0.0f, 0.9f);
    if (j.contains("assistMaxSteerAngle")) number("assistMaxSteerAngle", d.assistMaxSteerAngle, 0.0f, 120.0f);
    if (j.contains("burnout")) {
        if (!j["burnout"].is_boolean()) fail("burnout", "must be true or false");
        d.burnout = j["burnout"];
    }
    if (d.wheelBase + 2 * d.wheelRadius > d.length) fail("wheelBase", "the wheels must fit inside the body length");
    if (d.trackWidth > d.width) fail("trackWidth", "must not exceed the body width");
    if (j.contains("centerOfMass")) {
        const json& c = j["centerOfMass"];
        if (!c.is_array() || c.size() != 3 || !c[0].is_number() || !c[1].is_number() || !c[2].is_number())
            fail("centerOfMass", "must be [x, y, z]");
        d.centerOfMass = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>()};
        if (std::fabs(d.centerOfMass.x) > d.width / 2 || d.centerOfMass.y < 0 || d.centerOfMass.y > d.height ||
            std::fabs(d.centerOfMass.z) > d.length / 2)
            fail("centerOfMass", "must lie inside the body");
    }
    if (j.contains("colors")) {
        const json& c = j["colors"];
        if (!c.is_object()) fail("colors", "must be an object");
        for (auto it = c.begin(); it != c.end(); ++it) {
            Color* target = it.key() == "body" ? &d.body
                          : it.key() == "glass" ? &d.glass
                          : it.key() == "tyre" ? &d.tyre
                          : it.key() == "rim" ? &d.rim
                                               : nullptr;
            if (!target) fail("colors." + it.key(), "unknown field");
            const json& v = it.value();
            if (!v.is_array() || (v.size() != 3 && v.size() != 4)) fail("colors." + it.key(), "must be [r, g, b] or [r, g, b, a]");
            float comp[4] = {0, 0, 0, 1};
            for (size_t k = 0; k < v.size(); ++k) {
                if (!v[k].is_number()) fail("colors." + it.key(), "must hold numbers");
                comp[k] = v[k].get<float>();
                if (comp[k] < 0 || comp[k] > 1) fail("colors." + it.key(), "components must be in 0..1");
            }
            *target = {comp[0], comp[1], comp[2], comp[3]};
        }
    }
    return d;
}
