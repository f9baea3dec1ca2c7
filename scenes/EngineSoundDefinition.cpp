/*
 * Turns the text of the car sound file into a checked EngineSoundDefinition. Parse walks the JSON
 * section by section with a ContentReader for each object, and the small helpers above it read one
 * clip name, volume, curve or layer with its limits. Each engine is built in a local and joins the
 * list once it is complete, so Find can serve both later callers and the duplicate and
 * completeness checks made during parsing. Optional fields keep the defaults of the struct when
 * their key is absent.
 */
#include "scenes/EngineSoundDefinition.h"

#include <cstdio>

#include "foundation/ContentError.h"
#include "foundation/ContentReader.h"

using nlohmann::json;

namespace {
// A clip named by its file stem under the generated sounds.
std::string ReadClip(ContentReader& r, const char* key) {
    // A missing key and a value of another type get the same message, before RequireString reads
    // the text.
    if (!r.Has(key) || !r.Raw(key).is_string()) r.Fail(key, "must name a clip");
    const std::string name = r.RequireString(key);
    if (!ContentReader::IsSafeId(name)) r.Fail(key, "must be a clip name (letters, digits, '_' or '-')");
    return name;
}

// An absent key leaves out untouched, so the caller's default stands: a skid section without
// "volume" keeps 0.2.
void ReadVolume(ContentReader& r, const char* key, float& out, float hi) {
    if (!r.Has(key)) return;
    if (!r.Raw(key).is_number()) r.Fail(key, "must be a number");
    r.Read(key, out, 0.0f, hi);
}

// %g drops trailing zeros, so the pitch limits appear in a message as 0.05..4 and not as
// 0.050000..4.000000.
std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// A curve over 0..1 (rpm fraction or skid amount) whose values stay within lo..hi.
AnimationCurve ReadCurve(ContentReader& r, const char* key, float lo, float hi) {
    r.Require(key);
    AnimationCurve c;
    r.Read(key, c);
    // An empty curve would pass the value loop below without a single test, so it is refused
    // first.
    if (c.length() == 0) r.Fail(key, "needs at least one key");
    for (const Keyframe& k : c.keys())
        if (k.value < lo || k.value > hi) r.Fail(key, "values must be in " + Number(lo) + ".." + Number(hi));
    return c;
}

// Pitch factors: OpenAL plays 0..10, a pitch of 0 stops the sound.
constexpr float kMinPitch = 0.05f, kMaxPitch = 4.0f;

// With hasPitch false the pitch curve stays empty, as for the limiter, and whoever plays the layer
// must take the pitch from elsewhere.
EngineSoundDefinition::Layer ReadLayer(ContentReader r, bool hasPitch) {
    EngineSoundDefinition::Layer l;
    l.clip = ReadClip(r, "clip");
    l.volume = ReadCurve(r, "volume", 0, 1);
    if (hasPitch) l.pitch = ReadCurve(r, "pitch", kMinPitch, kMaxPitch);
    r.Finish();
    return l;
}
}  // namespace

// The pointer refers to an element of engines, so it is good only while that vector is neither
// changed nor destroyed.
const EngineSoundDefinition::Engine* EngineSoundDefinition::Find(VehicleClass vehicleClass) const {
    for (const Engine& e : engines)
        if (e.vehicleClass == vehicleClass) return &e;
    return nullptr;
}

EngineSoundDefinition EngineSoundDefinition::Parse(const std::string& text, const std::string& source) {
    const json j = ContentReader::ParseDefinition(source, text);
    ContentReader r(source, j);
    EngineSoundDefinition d;

    ContentReader roll = r.Object("rolloff");
    roll.Require("minDistance");
    roll.Require("maxDistance");
    roll.Read("minDistance", d.minDistance, 0.0f, 1000.0f);
    roll.Read("maxDistance", d.maxDistance, 0.0f, 1000.0f);
    // Equal distances fail too: 20 and 20 is refused, 20 and 21 passes. As minDistance is read
    // with a lower bound of 0, maxDistance ends above zero and distance / maxDistance is defined.
    if (!(d.maxDistance > d.minDistance)) roll.Fail("maxDistance", "must be above minDistance");
    d.rolloff = ReadCurve(roll, "curve", 0, 1);
    roll.Finish();

    ContentReader shift = r.Object("shift");
    d.shiftClip = ReadClip(shift, "clip");
    d.exhaustClip = ReadClip(shift, "exhaustClip");
    ReadVolume(shift, "volume", d.shiftVolume, 1);
    ReadVolume(shift, "exhaustVolume", d.exhaustVolume, 1);
    shift.Finish();

    ContentReader skid = r.Object("skid");
    d.skidClip = ReadClip(skid, "clip");
    ReadVolume(skid, "volume", d.skidVolume, 1);
    d.skidVolumeCurve = ReadCurve(skid, "volumeCurve", 0, 1);
    d.skidPitchCurve = ReadCurve(skid, "pitchCurve", kMinPitch, kMaxPitch);
    skid.Finish();

    ContentReader crash = r.Object("crash");
    d.crashClip = ReadClip(crash, "clip");
    ReadVolume(crash, "volume", d.crashVolume, 1);
    crash.Finish();

    r.Require("engines");
    std::vector<ContentReader> engines = r.Objects("engines");
    if (engines.empty()) r.Fail("engines", "needs an engine for every car class");
    for (ContentReader& e : engines) {
        Engine en;
        e.Require("vehicleClass");
        e.ReadEnum("vehicleClass", en.vehicleClass, {"Rally2WD", "GroupB", "Crossover", "Rally4WD"});
        // The engine being read is pushed at the end of the loop body, so Find sees the earlier
        // ones and cannot match this one.
        if (d.Find(en.vehicleClass)) e.Fail("vehicleClass", "is given twice");
        ReadVolume(e, "volume", en.volume, 1);
        if (e.Has("pitchMultiplier")) e.Read("pitchMultiplier", en.pitchMultiplier, 0.25f, 4.0f);
        ContentReader layers = e.Object("layers");
        en.idle = ReadLayer(layers.Object("idle"), true);
        en.low = ReadLayer(layers.Object("low"), true);
        en.medium = ReadLayer(layers.Object("medium"), true);
        en.high = ReadLayer(layers.Object("high"), true);
        en.limiter = ReadLayer(layers.Object("limiter"), false);
        // Of the six layers this one may be left out; the optional then stays empty.
        if (layers.Has("reversing")) en.reversing = ReadLayer(layers.Object("reversing"), true);
        layers.Finish();
        // Tested before either block is read, so an engine that gets past this line has at most
        // one of the two.
        if (e.Has("turbo") && e.Has("supercharger")) e.Fail("supercharger", "an engine has a turbo or a supercharger, not both");
        if (e.Has("turbo")) {
            ContentReader t = e.Object("turbo");
            Turbo tu;
            tu.loopClip = ReadClip(t, "loopClip");
            tu.maxRpmLoopClip = ReadClip(t, "maxRpmLoopClip");
            tu.shortShotClip = ReadClip(t, "shortShotClip");
            tu.longShotClip = ReadClip(t, "longShotClip");
            ReadVolume(t, "volume", tu.volume, 1);
            if (t.Has("longShotThreshold")) t.Read("longShotThreshold", tu.longShotThreshold, 0.0f, 2.0f);
            tu.volumeCurve = ReadCurve(t, "volumeCurve", 0, 1);
            tu.pitchCurve = ReadCurve(t, "pitchCurve", kMinPitch, kMaxPitch);
            tu.shotVolumeCurve = ReadCurve(t, "shotVolumeCurve", 0, 1);
            tu.shotPitchCurve = ReadCurve(t, "shotPitchCurve", kMinPitch, kMaxPitch);
            t.Finish();
            en.turbo = std::move(tu);
        }
        if (e.Has("supercharger")) {
            ContentReader s = e.Object("supercharger");
            Supercharger su;
            su.onLoopClip = ReadClip(s, "onLoopClip");
            su.offLoopClip = ReadClip(s, "offLoopClip");
            ReadVolume(s, "volume", su.volume, 1);
            su.volumeCurve = ReadCurve(s, "volumeCurve", 0, 1);
            su.pitchCurve = ReadCurve(s, "pitchCurve", kMinPitch, kMaxPitch);
            s.Finish();
            en.supercharger = std::move(su);
        }
        e.Finish();
        d.engines.push_back(std::move(en));
    }
    // Together with the duplicate check this leaves exactly four engines, one for each class name
    // accepted above, so Find on a parsed definition succeeds for these four classes.
    for (VehicleClass c : {VehicleClass::Rally2WD, VehicleClass::GroupB, VehicleClass::Crossover, VehicleClass::Rally4WD})
        if (!d.Find(c)) r.Fail("engines", "has no engine for every car class");
    r.Finish();
    return d;
}
