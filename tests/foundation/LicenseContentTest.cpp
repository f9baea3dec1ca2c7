// The licence catalogue as shipped, and one bad value at a time refused with its file, field
// and reason by the game's start-up load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "foundation/ContentError.h"
#include "foundation/ContentLoader.h"
#include "foundation/LicenseDB.h"
#include "foundation/VehicleDB.h"
#include "scenes/GameContent.h"
#include "tests/support/TempDirectory.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// The path comes from a macro set by the build. The tests read this directory and make their
// changes in copies.
const std::string kContent = RALLY_CONTENT_DIR;

// A file that is missing or not JSON makes parse throw, which fails the test at once instead of
// handing on an empty document.
json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}
}  // namespace

TEST(LicenseContent, ShippedLicencesDriveCarsOfTheirClassAndPromiseABonusCar) {
    AllSettings settings = ContentLoader::LoadAll(kContent);
    LicenseDB& db = *settings.assets.licenseDB;
    const VehicleDB& cars = *settings.assets.vehicleDB;
    std::vector<std::string> leaderboards;
    // Runs before the licence list and the car lookup by id are used below.
    settings.assets.Init(leaderboards);
    ASSERT_EQ(db.LicenseCount(), 4);
    for (const License* l : db.licenses) {
        SCOPED_TRACE(l->id);
        // FindLicense returns the first licence of a class, so getting this same one back for each
        // entry means that no two share a class.
        EXPECT_EQ(db.FindLicense(l->vehicleClass), l) << "one licence per class";
        EXPECT_FALSE(l->licenseName.empty());
        ASSERT_EQ(cars.vehiclesById.count(l->bonusVehicle), 1u);
        EXPECT_NE(l->bonusVehicle, l->vehicleId);
        for (size_t i = 0; i < l->courses.size(); ++i) {
            const LicenseCourse& c = l->courses[i];
            // The shipped courses count from 0, so a course's index is also its position in the
            // list.
            EXPECT_EQ(c.index, static_cast<int>(i));
            // The lookup with at() throws for an unknown car id, so a missing car fails the test
            // too. The cup scores below are times, which is why gold is the smallest.
            EXPECT_EQ(cars.vehiclesById.at(c.vehicleId)->vehicleClass, l->vehicleClass);
            EXPECT_LT(0, c.goldCupScore);
            EXPECT_LT(c.goldCupScore, c.silverCupScore);
            EXPECT_LT(c.silverCupScore, c.bronzeCupScore);
            // Every course has its demonstration, a gold run: it ends within a sample interval
            // of the gold time (the run's time rounded up to a tenth).
            ASSERT_TRUE(c.replayData.exists()) << "course " << i;
            // Times and snapshots are parallel lists and must have equal length; the last time is
            // read only once this holds.
            ASSERT_EQ(c.replayData.times->size(), c.replayData.snapshots->size());
            // A gold time of 30.0 s allows a last sample after 29.7 s and up to 30.14 s.
            EXPECT_LE(c.replayData.times->back(), c.goldCupScore + 0.14f) << "course " << i;
            EXPECT_GT(c.replayData.times->back(), c.goldCupScore - 0.3f) << "course " << i;
        }
    }
}

// One change to a shipped file per row; the load's error starts with `expected`.
TEST(LicenseContent, BadValuesAreRefusedNamingFileFieldAndReason) {
    // Where a change breaks two rules, the row also fixes which one is reported. A goldCupScore of
    // 0 violates both "greater than 0" and the order of the cups, and the first is expected. A
    // bronzeCupScore of 5000 keeps the order and fails on its range alone.
    struct Row {
        // Relative to the content directory, so a row can also change a scene file such as
        // licenses/LicenseA.json.
        const char* file;
        const char* pointer;  // JSON pointer of the changed value
        // Parsed as JSON, so a text value needs its own quotes inside the raw string: R"("Ghost")"
        // is the text Ghost, while "0" is a number.
        const char* value;    // the new value as JSON; nullptr removes the field
        // Only the beginning of the message has to match, so a row may stop before wording that it
        // does not want to fix.
        const char* expected;
    } rows[] = {
        {"licenses.json", "/licenses/1/id", R"("license_b")", "licenses.json: licenses[1].id: duplicate id \"license_b\""},
        {"licenses.json", "/licenses/2/sceneName", R"("LicenseB")", "licenses.json: licenses[2].sceneName: duplicate scene"},
        {"licenses.json", "/licenses/0/sceneName", R"("ForestCircuit")", "licenses.json: licenses[0].sceneName: \"ForestCircuit\" is a track"},
        {"licenses.json", "/licenses/0/sceneName", R"("../cars")", "licenses.json: licenses[0].sceneName: a scene name is"},
        {"licenses.json", "/licenses/0/vehicleId", R"("Ghost")", "licenses.json: licenses[0].vehicleId: no vehicle with id \"Ghost\""},
        {"licenses.json", "/licenses/0/vehicleId", R"("ArvenaBastion")", "licenses.json: licenses[0].vehicleId: \"ArvenaBastion\" is not a Rally2WD car"},
        {"licenses.json", "/licenses/0/vehicleClass", R"("Rally3WD")", "licenses.json: licenses[0].vehicleClass: unknown value"},
        {"licenses.json", "/licenses/0/bonusVehicle", R"("VireoLark")", "licenses.json: licenses[0].bonusVehicle: the licence's own car"},
        {"licenses.json", "/licenses/0/bonusVehicle", R"("ArvenaThornback")", "licenses.json: licenses[0].bonusVehicle: \"ArvenaThornback\" must be a car of the licence's class or of the next one"},
        {"licenses.json", "/licenses/1/courses/2/vehicleId", R"("VireoLark")", "licenses.json: licenses[1].courses[2].vehicleId: \"VireoLark\" is not a GroupB car"},
        {"licenses.json", "/licenses/0/courses/1/index", "0", "licenses.json: licenses[0].courses[1].index: must be 1"},
        {"licenses.json", "/licenses/0/courses/0/index", "-1", "licenses.json: licenses[0].courses[0].index: must not be negative"},
        {"licenses.json", "/licenses/0/courses/0/goldCupScore", "0", "licenses.json: licenses[0].courses[0].goldCupScore: must be greater than 0"},
        {"licenses.json", "/licenses/0/courses/0/silverCupScore", "1", "licenses.json: licenses[0].courses[0].silverCupScore: a course needs 0 < gold < silver < bronze"},
        {"licenses.json", "/licenses/0/courses/0/bronzeCupScore", "5000", "licenses.json: licenses[0].courses[0].bronzeCupScore: must be within 0..3600"},
        {"licenses.json", "/licenses/0/courses/0/bronzeCupScore", nullptr, "licenses.json: licenses[0].courses[0].bronzeCupScore: missing field"},
        {"licenses.json", "/licenses/0/courses/0/missionType", R"("Drift")", "licenses.json: licenses[0].courses[0].missionType: unknown value"},
        {"licenses.json", "/licenses/0/courses/0/ghosts", "[]", "licenses.json: licenses[0].courses[0].ghosts: unknown field"},
        {"licenses.json", "/licenses/0/courses", "[]", "licenses.json: licenses[0].courses: a licence needs at least one course"},
        {"licenses.json", "/licenses/3", "{}", "licenses.json: licenses[3]: empty entry"},
        {"licenses.json", "/licenses/0/iconColor", "[1, 2, 0]", "licenses.json: licenses[0].iconColor[1]: colour component"},
        // The scene of a licence lays out its courses in the catalogue's order and kinds.
        {"licenses.json", "/licenses/2/sceneName", R"("LicenseZ")", "licenses/LicenseZ.json: cannot open"},
        {"licenses/LicenseA.json", "/courses/0/missionType", R"("Race")", "licenses/LicenseA.json: courses[0].missionType: must be the missionType of course 0 of licence 'license_a'"},
        {"licenses/LicenseA.json", "/courses/4", nullptr, "licenses/LicenseA.json: courses: licence 'license_a' has 5 courses"},
        {"licenses/LicenseA.json", "/sceneName", R"("LicenseX")", "licenses/LicenseA.json: sceneName: must be 'LicenseA'"},
        {"licenses/LicenseA.json", "/roadWidth", "2", "licenses/LicenseA.json: roadWidth: must be 4..40 m"},
        // The demonstration runs name their course and hold well-formed samples.
        {"licenseDemos.json", "/demos/0/licence", R"("license_z")", "licenseDemos.json: demos[0].licence: no licence with id \"license_z\""},
        {"licenseDemos.json", "/demos/0/course", "9", "licenseDemos.json: demos[0].course: licence \"license_b\" has 5 courses"},
        {"licenseDemos.json", "/demos/0/course", nullptr, "licenseDemos.json: demos[0].course: missing field"},
        {"licenseDemos.json", "/demos/1/course", "0", "licenseDemos.json: demos[1].course: a second run for this course (the first is demos[0])"},
        {"licenseDemos.json", "/demos/0/ghost", "true", "licenseDemos.json: demos[0].ghost: unknown field"},
        {"licenseDemos.json", "/demos/0/samples", "[]", "licenseDemos.json: demos[0].samples: a run needs at least one sample"},
        {"licenseDemos.json", "/demos/0/samples/3", "[1, 2, 3]", "licenseDemos.json: demos[0].samples[3]: a sample is a list of 16 numbers"},
        {"licenseDemos.json", "/demos/0/samples/3/2", R"("up")", "licenseDemos.json: demos[0].samples[3]: value 2 is not a number"},
        {"licenseDemos.json", "/demos/0/samples/3/9", "1e300", "licenseDemos.json: demos[0].samples[3]: value 9 is out of range"},
        {"licenseDemos.json", "/demos/0/samples/0/0", "0", "licenseDemos.json: demos[0].samples[0]: the time (value 0) must be within 0..3600 s"},
        {"licenseDemos.json", "/demos/0/samples/2/0", "0.01", "licenseDemos.json: demos[0].samples[2]: the times must increase"},
        {"licenseDemos.json", "/demos/0/samples/2/7", "3", "licenseDemos.json: demos[0].samples[2]: the rotation (values 4..7) must be a unit quaternion"},
        {"licenseDemos.json", "/demos/0/samples/2/14", "2.5", "licenseDemos.json: demos[0].samples[2]: the flags (value 14) must be a whole number 0..15"},
        {"licenseDemos.json", "/demos/0/samples/2/15", "-3", "licenseDemos.json: demos[0].samples[2]: the steering (value 15) must be within -1..1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.file) + row.pointer);
        // A new copy for each row keeps the changes apart; with a shared one, the error of an
        // earlier row would hide the later ones.
        TempDirectory dir;
        // The whole tree is copied because the load checks files against each other, for example a
        // licence's car against the vehicles and its courses against its scene file.
        fs::copy(kContent, dir.path(), fs::copy_options::recursive);
        json doc = ReadJson(dir.path() / row.file);
        json::json_pointer ptr(row.pointer);
        // Assigning through the pointer creates a member that does not exist yet, which is how the
        // rows for "ghosts" and "ghost" add an unknown field. Removal depends on the parent: an
        // array needs a number, so "/courses/4" erases the fifth course, while an object needs the
        // key, as for bronzeCupScore.
        if (row.value) doc[ptr] = json::parse(row.value);
        else if (json& parent = doc[ptr.parent_pointer()]; parent.is_array()) parent.erase(std::stoul(ptr.back()));
        else parent.erase(ptr.back());
        // The stream is a temporary that is destroyed at the end of this statement, so the file is
        // flushed and closed before the load opens it.
        std::ofstream(dir.path() / row.file) << doc.dump(1);
        // Stays in place when the load accepts the bad value; it matches no expected text, so the
        // row fails with a readable reason.
        std::string error = "(loaded without error)";
        try {
            // This load also reads the scene files and demonstration runs that some rows change.
            // Only a ContentError is caught; another exception would end the test and skip the
            // remaining rows.
            GameContent::Load(dir.path().string());
        } catch (const ContentError& e) {
            // The text is copied because the exception is gone once the handler ends.
            error = e.what();
        }
        // Position 0 means the message starts with the expected text. A match further in fails, as
        // does no match at all, where find returns npos.
        EXPECT_EQ(error.find(row.expected), 0u) << "got: " << error;
    }
}
