#include "scenes/TrackDefinition.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

using nlohmann::json;

namespace {
struct Reader {
    const std::string& source;
    [[noreturn]] void Fail(const std::string& field, const std::string& reason) const {
        throw std::runtime_error(source + ": " + field + ": " + reason);
    }
    void Known(const json& obj, const std::string& where, std::initializer_list<const char*> names) const {
        std::set<std::string> ok(names.begin(), names.end());
        for (auto it = obj.begin(); it != obj.end(); ++it)
            if (!ok.count(it.key())) Fail(where + it.key(), "unknown field");
    }
    float Number(const json& j, const std::string& field) const {
        if (!j.is_number()) Fail(field, "must be a number");
        float v = j.get<float>();
        if (!std::isfinite(v)) Fail(field, "must be finite");
        return v;
    }
    Vector3 Vec(const json& j, const std::string& field) const {
        if (!j.is_array() || j.size() != 3) Fail(field, "must be [x, y, z]");
        return {Number(j[0], field), Number(j[1], field), Number(j[2], field)};
    }
    Color Col(const json& j, const std::string& field) const {
        if (!j.is_array() || (j.size() != 3 && j.size() != 4)) Fail(field, "must be [r, g, b] or [r, g, b, a]");
        Color c{Number(j[0], field), Number(j[1], field), Number(j[2], field), j.size() == 4 ? Number(j[3], field) : 1.0f};
        for (float v : {c.r, c.g, c.b, c.a})
            if (v < 0 || v > 1) Fail(field, "components must be in 0..1");
        return c;
    }
    int Count(const json& j, const std::string& field) const {
        if (!j.is_number_integer() || j.get<int>() < 0) Fail(field, "must be a whole number, 0 or more");
        return j.get<int>();
    }
};
}  // namespace

TrackDefinition TrackDefinition::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot open the file");
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path);
}

TrackDefinition TrackDefinition::Parse(const std::string& text, const std::string& source) {
    Reader r{source};
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        r.Fail("(file)", std::string("not valid JSON: ") + e.what());
    }
    if (!j.is_object()) r.Fail("(file)", "must be an object");
    r.Known(j, "", {"sceneName", "closed", "surface", "roadWidth", "centerLine", "sky", "light", "fog", "tunnels", "props"});
    TrackDefinition d;
    if (!j.contains("sceneName") || !j["sceneName"].is_string() || j["sceneName"].get<std::string>().empty())
        r.Fail("sceneName", "must be a non-empty text");
    d.sceneName = j["sceneName"];
    if (!j.contains("closed") || !j["closed"].is_boolean()) r.Fail("closed", "must be true or false");
    d.closed = j["closed"];
    std::string surface = j.value("surface", "");
    if (surface == "asphalt") d.surface = Surface::Asphalt;
    else if (surface == "gravel") d.surface = Surface::Gravel;
    else if (surface == "snow") d.surface = Surface::Snow;
    else r.Fail("surface", "must be asphalt, gravel or snow");
    if (!j.contains("roadWidth")) r.Fail("roadWidth", "is missing");
    d.roadWidth = r.Number(j["roadWidth"], "roadWidth");
    if (d.roadWidth < 4 || d.roadWidth > 40) r.Fail("roadWidth", "must be 4..40 m");
    if (!j.contains("centerLine") || !j["centerLine"].is_array()) r.Fail("centerLine", "must be a list of [x, y, z]");
    for (size_t i = 0; i < j["centerLine"].size(); ++i)
        d.centerLine.push_back(r.Vec(j["centerLine"][i], "centerLine[" + std::to_string(i) + "]"));
    if (d.centerLine.size() < (d.closed ? 3u : 2u)) r.Fail("centerLine", "needs at least 3 points (2 for an open route)");
    for (size_t i = 1; i < d.centerLine.size(); ++i)
        if (Vector3::Distance(d.centerLine[i - 1], d.centerLine[i]) < 1.0f)
            r.Fail("centerLine[" + std::to_string(i) + "]", "lies on the point before it");
    if (j.contains("sky")) {
        const json& s = j["sky"];
        r.Known(s, "sky.", {"top", "horizon", "ground"});
        if (s.contains("top")) d.skyTop = r.Col(s["top"], "sky.top");
        if (s.contains("horizon")) d.skyHorizon = r.Col(s["horizon"], "sky.horizon");
        if (s.contains("ground")) d.skyGround = r.Col(s["ground"], "sky.ground");
    }
    if (j.contains("light")) {
        const json& l = j["light"];
        r.Known(l, "light.", {"pitch", "yaw", "color", "intensity", "ambient"});
        if (l.contains("pitch")) d.lightPitch = r.Number(l["pitch"], "light.pitch");
        if (l.contains("yaw")) d.lightYaw = r.Number(l["yaw"], "light.yaw");
        if (l.contains("color")) d.lightColor = r.Col(l["color"], "light.color");
        if (l.contains("intensity")) d.lightIntensity = r.Number(l["intensity"], "light.intensity");
        if (l.contains("ambient")) d.ambient = r.Col(l["ambient"], "light.ambient");
    }
    if (j.contains("fog")) {
        const json& f = j["fog"];
        r.Known(f, "fog.", {"color", "start", "end"});
        d.fog = true;
        if (f.contains("color")) d.fogColor = r.Col(f["color"], "fog.color");
        if (f.contains("start")) d.fogStart = r.Number(f["start"], "fog.start");
        if (f.contains("end")) d.fogEnd = r.Number(f["end"], "fog.end");
        if (d.fogEnd <= d.fogStart) r.Fail("fog.end", "must be beyond fog.start");
    }
    if (j.contains("tunnels")) {
        if (!j["tunnels"].is_array()) r.Fail("tunnels", "must be a list");
        for (size_t i = 0; i < j["tunnels"].size(); ++i) {
            const json& t = j["tunnels"][i];
            std::string f = "tunnels[" + std::to_string(i) + "]";
            if (!t.is_object()) r.Fail(f, "must be an object");
            r.Known(t, f + ".", {"start", "end"});
            if (!t.contains("start") || !t.contains("end")) r.Fail(f, "needs start and end");
            Tunnel tu{r.Number(t["start"], f + ".start"), r.Number(t["end"], f + ".end")};
            if (tu.start < 0.05f || tu.end > 0.95f || tu.end <= tu.start)
                r.Fail(f, "start and end must be fractions with 0.05 <= start < end <= 0.95");
            d.tunnels.push_back(tu);
        }
    }
    if (j.contains("props")) {
        const json& p = j["props"];
        r.Known(p, "props.", {"seed", "trees", "rocks", "cones"});
        if (p.contains("seed")) d.seed = r.Count(p["seed"], "props.seed");
        if (p.contains("trees")) d.trees = r.Count(p["trees"], "props.trees");
        if (p.contains("rocks")) d.rocks = r.Count(p["rocks"], "props.rocks");
        if (p.contains("cones")) d.cones = r.Count(p["cones"], "props.cones");
    }
    return d;
}
