// The car sounds of content/engines.json: bad files are refused naming the field, every class is
// heard in tune at every rpm its gearbox reaches, and the classes have engines of their own.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "scenes/CarSoundBuilder.h"
#include "scenes/EngineSoundDefinition.h"

namespace {
using nlohmann::json;

// Parsing runs with exceptions off, so a missing or malformed file gives a discarded value rather
// than a throw from the parser.
json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return json::parse(in, nullptr, false);
}

// Returns the raw text, because EngineSoundDefinition::Parse takes text and not a JSON value. A
// file that can't be opened gives an empty string, which the JSON parser refuses.
std::string ContentText() {
    std::ifstream in(std::string(RALLY_CONTENT_DIR) + "/engines.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The engine's range: the gearbox keeps it between 2000 and 7000 rpm on the ground.
constexpr float kMinRpm = 2000, kMaxRpm = 7000;
}  // namespace

TEST(EngineSoundContentTest, BadFilesAreRefusedNamingTheField) {
    const json good = json::parse(ContentText());
    // The unedited content has to pass after the same dump the cases go through. Otherwise a case
    // could be refused for something its edit didn't cause.
    ASSERT_NO_THROW(EngineSoundDefinition::Parse(good.dump(), "engines.json"));
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        // The start of the message, not all of it: an entry ending in a colon fixes the file and
        // field but leaves the reason open.
        std::string expected;
    } cases[] = {
        {"a class missing", [](json& j) { j["engines"].erase(3); }, "engines.json: engines: has no engine for every car class"},
        {"a class twice", [](json& j) { j["engines"][1]["vehicleClass"] = "Rally2WD"; }, "engines.json: engines[1].vehicleClass: is given twice"},
        {"an unknown class", [](json& j) { j["engines"][0]["vehicleClass"] = "Truck"; }, "engines.json: engines[0].vehicleClass:"},
        {"a path for a clip", [](json& j) { j["engines"][0]["layers"]["idle"]["clip"] = "../idle"; },
         "engines.json: engines[0].layers.idle.clip: must be a clip name"},
        {"a layer missing", [](json& j) { j["engines"][2]["layers"].erase("high"); }, "engines.json: engines[2].layers.high:"},
        {"a volume above 1", [](json& j) { j["engines"][0]["layers"]["high"]["volume"] = json::parse("[[0.5, 1.5]]"); },
         "engines.json: engines[0].layers.high.volume: values must be in 0..1"},
        {"a pitch of 0", [](json& j) { j["engines"][0]["layers"]["low"]["pitch"] = json::parse("[[0.5, 0]]"); },
         "engines.json: engines[0].layers.low.pitch: values must be in 0.05..4"},
        {"an empty curve", [](json& j) { j["skid"]["volumeCurve"] = json::array(); }, "engines.json: skid.volumeCurve:"},
        {"a limiter pitch", [](json& j) { j["engines"][0]["layers"]["limiter"]["pitch"] = json::parse("[[0, 1]]"); },
         "engines.json: engines[0].layers.limiter.pitch: unknown field"},
        {"turbo and supercharger", [](json& j) { j["engines"][1]["supercharger"] = j["engines"][2]["supercharger"]; },
         "engines.json: engines[1].supercharger: an engine has a turbo or a supercharger, not both"},
        {"rolloff range upside down", [](json& j) { j["rolloff"]["maxDistance"] = 0.5; }, "engines.json: rolloff.maxDistance: must be above minDistance"},
        {"a misspelt field", [](json& j) { j["crash"]["volum"] = 0.5; }, "engines.json: crash.volum: unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case edits a fresh copy, so one broken field can't hide or cause the refusal
        // expected of the next.
        json j = good;
        c.edit(j);
        try {
            EngineSoundDefinition::Parse(j.dump(), "engines.json");
            // Reached only when Parse didn't throw. The failure isn't fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            // Searching backwards from position 0 can match only at the very start, so the result
            // is 0 when the message begins with the expected text and npos otherwise.
            EXPECT_EQ(std::string(e.what()).rfind(c.expected, 0), 0u) << e.what();
        }
    }
}

// At every rpm fraction the engine reaches, on or off the throttle, some layer is loud, and every
// layer that plays there plays its clip at the engine's own rpm (the clip's rpm x its pitch).
TEST(EngineSoundContentTest, EveryClassIsHeardInTuneAtEveryRpm) {
    const EngineSoundDefinition def = EngineSoundDefinition::Parse(ContentText(), "engines.json");
    const json clips = ReadJson(CarSoundBuilder::SoundsDir() + "/clips.json")["clips"];
    ASSERT_TRUE(clips.is_object()) << "the generated sounds are built";
    std::set<std::string> idleClips;
    std::set<double> firingPerRevolution;
    for (const auto& e : def.engines) {
        SCOPED_TRACE(static_cast<int>(e.vehicleClass));
        // The limiter is kept out of this list because it has no pitch curve to check; its clip
        // and volume are handled separately below.
        const EngineSoundDefinition::Layer* layers[] = {&e.idle, &e.low, &e.medium, &e.high};
        // Checked before any lookup: `clips` is const, and indexing a const JSON object with a
        // missing key is undefined behaviour.
        for (const EngineSoundDefinition::Layer* l : layers) ASSERT_TRUE(clips.contains(l->clip)) << l->clip;
        ASSERT_TRUE(clips.contains(e.limiter.clip));
        idleClips.insert(e.idle.clip);
        // Hertz times 60 over rpm gives firings per revolution: 100 Hz at 3000 rpm is 2, the rate
        // of a four-cylinder four-stroke; five cylinders give 2.5 and six give 3. The set compares
        // doubles exactly, so engines of the same kind must give the identical quotient.
        firingPerRevolution.insert(clips[e.idle.clip]["referenceFrequency"].get<double>() * 60 /
                                   clips[e.idle.clip]["referenceRpm"].get<double>());
        // Samples 2000, 2070 and so on up to 6970, which are fractions of about 0.29 to 0.996 on
        // the curves.
        for (float rpm = kMinRpm; rpm <= kMaxRpm; rpm += 70) {
            const float f = rpm / kMaxRpm;
            float onThrottle = 0;
            for (const EngineSoundDefinition::Layer* l : layers) {
                const float v = l->volume.Evaluate(f) * e.volume;
                // Idle is left out of the sum, so a loud idle layer can't make up for missing
                // throttle layers.
                if (l != &e.idle) onThrottle += v;
                // A layer this quiet isn't heard, so its pitch may be anything here.
                if (v <= 0.01f) continue;
                // A clip with a reference of 3000 rpm at pitch 1.4 and multiplier 1 sounds like
                // 4200 rpm, and at 4200 the check below allows 42 either way. Layers that overlap
                // must each meet this, or they would be heard out of tune with one another.
                const double playedRpm = clips[l->clip]["referenceRpm"].get<double>() * l->pitch.Evaluate(f) * e.pitchMultiplier;
                EXPECT_NEAR(playedRpm, rpm, 0.01 * rpm) << l->clip << " at " << rpm << " rpm";
            }
            // The limiter counts towards loudness only, so it may carry the sound near the top
            // where the high layer fades.
            onThrottle += e.limiter.volume.Evaluate(f) * e.volume;
            EXPECT_GT(onThrottle, 0.3f) << "on the throttle at " << rpm << " rpm";
            // Idle has to be loud only at the bottom of the range, in the samples from 2000 to
            // 2490 rpm.
            if (rpm <= kMinRpm + 500) {
                EXPECT_GT(e.idle.volume.Evaluate(f) * e.volume, 0.3f) << "idling at " << rpm;
            }
        }
    }
    // The set drops duplicates, so the sizes match only if no two classes share an idle clip.
    EXPECT_EQ(idleClips.size(), def.engines.size()) << "each class has its own engine";
    EXPECT_EQ(firingPerRevolution.size(), 3u) << "four, five and six cylinders fire at different rates";
    for (const std::string& name : {def.shiftClip, def.exhaustClip, def.skidClip, def.crashClip}) EXPECT_TRUE(clips.contains(name)) << name;
}
