/*
 * Checks what the level manager sets up before a race: opponents, the driven car and its paint,
 * the single-manager rule and the assist line. The fixture's level woke with no mode, so each test
 * first chooses a mode and then calls either one preparation step directly or the whole of
 * PrepareGameForMode. The game manager's catalogue, inventory, options and settings are the shared
 * input, and tests change them in place. Tests that loop over rows therefore put back or rebuild
 * whatever the previous row left behind before they call the level again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/MaterialLibrary.h"
#include "foundation/Vehicle.h"
#include "foundation/VehicleDB.h"
#include "race/LicenseMode.h"
#include "tests/foundation/LogCapture.h"
#include "tests/race/LevelFixture.h"
#include "vehicles/ai/Ghost.h"
#include "vehicles/car/SetVehicleStyle.h"
#include "vehicles/car/VehicleController.h"

namespace {
class LevelPreparationTest : public LevelFixture {
protected:
    // Spawn points in a row; a null entry stands for a point that is gone.
    void Points(const std::vector<bool>& live) {
        // The list is emptied first, so a table row sees just its own points and none from the row
        // before.
        level->m_spawnpoints.clear();
        for (size_t i = 0; i < live.size(); ++i) {
            Transform* t = GameObject::Create("Spawn")->transform();
            // Points stand 4 m apart along x, so index 2 lands at x = 8 and no two cars share a
            // place.
            t->setPosition({4.0f * static_cast<float>(i), 0, 0});
            level->m_spawnpoints.emplace_back(live[i] ? t : nullptr);
        }
    }
};
}  // namespace

// A career race lines up three opponents at 0.80, 0.85 and 0.90 of their speed; a scene or a
// catalogue short of them gets as many as fit and a content error.
TEST_F(LevelPreparationTest, OpponentsSpawnAsManyAsFitAndReportTheShortfall) {
    CareerRace();
    // The rows shorten the catalogue's mesh list, so a full copy is kept to cut each row from and
    // to restore at the end.
    const std::vector<std::string> meshes = gm->vehicleDB()->ghostMeshes;
    struct Row {
        const char* name;
        std::vector<bool> points;
        size_t meshCount;
        size_t opponents;
    };
    // The expected count is the smallest of three numbers: the 3 opponents wanted, the live points
    // and the meshes. With points {true, false, true} and 3 meshes, two points are live, so 2
    // opponents appear; with three live points and 1 mesh, only 1 does.
    const Row rows[] = {
        {"enough", {true, true, true, true}, 3, 3},
        {"two points", {true, true}, 3, 2},
        {"a gone point is skipped", {true, true, false, true}, 3, 3},
        {"three points, one gone", {true, false, true}, 3, 2},
        {"one mesh", {true, true, true}, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Opponents of the previous row are destroyed and both lists emptied, because the size
        // checks below count this row's cars alone.
        for (auto& ai : level->ais) ai->Destroy();
        level->ais.clear();
        level->racers.clear();
        // Cutting from the saved copy lets a row have more meshes than the one before. The
        // catalogue must hold at least meshCount meshes, here 3, or the end iterator would run
        // past the copy.
        gm->vehicleDB()->ghostMeshes.assign(meshes.begin(), meshes.begin() + static_cast<long>(row.meshCount));
        Points(row.points);
        // The capture lives for one pass of the loop, so a row never counts an error logged by an
        // earlier one.
        LogCapture log;
        level->SpawnAIs();
        ASSERT_EQ(level->ais.size(), row.opponents);
        for (size_t i = 0; i < level->ais.size(); ++i) {
            EXPECT_FLOAT_EQ(level->ais[i]->speedFactor, 0.8f + 0.05f * static_cast<float>(i));
            ASSERT_NE(level->ais[i]->go, nullptr);
            ASSERT_NE(level->ais[i]->spawnpoint, nullptr);
        }
        EXPECT_EQ(level->racers.size(), row.opponents) << "a classic race ranks its opponents";
        const std::string error = "content: room for " + std::to_string(row.opponents) +
                                  " of 3 opponents (spawn points or opponent meshes missing)";
        // A shortfall is reported once per call with the number reached, not once for each missing
        // opponent: one mesh gives a single "room for 1 of 3" line.
        EXPECT_EQ(log.Count(error), row.opponents < 3 ? 1 : 0);
    }
    gm->vehicleDB()->ghostMeshes = meshes;
}

// The car driven: the current one, else the default; a development run's car with its owned
// record or none; with no car at all the race is not prepared.
TEST_F(LevelPreparationTest, VehicleFallbacks) {
    TrackRace(ModeClass::Training);
    const Vehicle* def = gm->GetVehicleById(gm->defaultVehicle());
    ASSERT_NE(def, nullptr);
    // FindPlayer is called on its own here, so the test supplies the player component itself.
    level->Player = std::make_unique<PlayerComponent>();

    // An id the catalogue doesn't know makes the lookup of the current car miss, which leads to
    // the default car. It stays in place for the rest of the test.
    gm->vehicleInventory.currentVehicleId = "NoSuchCar";
    level->FindPlayer();
    EXPECT_EQ(level->VehicleData(), def);
    EXPECT_EQ(level->userVehicle->vehicleId, "") << "the empty record";

    // The development run's car goes before the current one. It is not owned yet, so the car data
    // is found while the owned record stays empty.
    gm->runVehicleId = "KovanRook";
    level->FindPlayer();
    ASSERT_NE(level->VehicleData(), nullptr);
    EXPECT_EQ(level->VehicleData()->vehicleId, "KovanRook");
    EXPECT_EQ(level->userVehicle->vehicleId, "") << "not owned: the empty record";
    gm->AddVehicleToInventory(gm->GetVehicleById("KovanRook"));
    // Counted after the car was added, so the comparison below shows only what FindPlayer does to
    // the inventory.
    const size_t owned = gm->vehicleInventory.vehicles.size();
    level->FindPlayer();
    EXPECT_EQ(level->userVehicle->vehicleId, "KovanRook") << "owned: a copy of its record";
    EXPECT_EQ(gm->vehicleInventory.vehicles.size(), owned) << "the inventory is not changed";
    EXPECT_EQ(gm->vehicleInventory.currentVehicleId, "NoSuchCar");
    // The run car must be cleared, otherwise it would still be found and the case without a car
    // could not arise.
    gm->runVehicleId.clear();

    // The current id is already unknown; with the default unknown too, every fallback misses and
    // PrepareGameForMode gives up before it creates a record.
    gm->allSettings.gameSettings.defaultVehicle = "NoSuchDefault";
    LogCapture log;
    level->PrepareGameForMode();
    EXPECT_EQ(level->VehicleData(), nullptr);
    EXPECT_EQ(level->Car(), nullptr);
    EXPECT_EQ(log.Count("level: no vehicle to drive, back to the menu"), 1);
    EXPECT_EQ(level->Data, nullptr) << "no race was made ready";
}

// The race car wears the paint the player chose in the garage.
TEST_F(LevelPreparationTest, RaceCarWearsThePlayersPaint) {
    TrackRace(ModeClass::Training);
    const Vehicle* rook = gm->GetVehicleById("KovanRook");
    ASSERT_NE(rook, nullptr);
    gm->UnlockPromoVehicle(rook);
    // The last style in the car's list is taken, so the list must not be empty.
    const std::string style = rook->stickers.back().id;
    gm->SelectVehicle(rook->vehicleId, style);
    GameObject* spawns = GameObject::Create("Spawns");
    // The test has no track scene, so one child tagged Respawn stands in for the start grid.
    GameObject::Create("Spawn", spawns->transform())->setTag("Respawn");
    level->Player = std::make_unique<PlayerComponent>();
    level->PrepareGameForMode();
    ASSERT_NE(level->Car(), nullptr);
    auto* styler = level->Car()->gameObject()->GetComponent<SetVehicleStyle>();
    ASSERT_NE(styler, nullptr);
    ASSERT_NE(styler->KasaMesh(), nullptr);
    const MaterialPtr paint = MaterialLibrary::Find(rook->stickers.back().mat);
    ASSERT_NE(paint, nullptr) << "the content's paint styles are real materials";
    EXPECT_EQ(styler->KasaMesh()->sharedMaterial(), paint);
}

// A second level manager in the scene destroys itself and prepares nothing.
TEST_F(LevelPreparationTest, SecondManagerDestroysItself) {
    TrackRace(ModeClass::Training);
    GameObject* second = GameObject::Create("SecondLevel");
    auto* other = second->AddComponent<LevelManager>();
    EXPECT_EQ(LevelManager::Instance, level);
    EXPECT_EQ(other->Player, nullptr) << "nothing prepared";
    // The handle reads as null once the object is destroyed, whereas the raw pointer would dangle
    // after the next frame.
    const Ref<GameObject> handle(second);
    Frames(1);
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(LevelManager::Instance, level);
}

// The assist line shows with the option on, while the player drives (not in a replay); in a
// licence course whenever the option is on.
TEST_F(LevelPreparationTest, AssistLineFollowsTheOptionAndTheReplay) {
    GameObject* line = GameObject::Create("AssistLine");
    line->setTag("Assist");
    struct Row {
        ModeClass mode;
        bool option, slot, demo, shown;
    };
    // A missing player component (slot false) hides the line in training even with the option on.
    // The licence rows have no component either and still follow the option, so that mode doesn't
    // depend on the player.
    const Row rows[] = {
        {ModeClass::Training, true, true, false, true},  {ModeClass::Training, true, true, true, false},
        {ModeClass::Training, true, false, false, false}, {ModeClass::Training, false, true, false, false},
        {ModeClass::LicenseMode, true, false, false, true}, {ModeClass::LicenseMode, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(&row - rows);
        // The licence mode object is put in place directly, with no track or game created for it;
        // SetAssistState needs only the mode.
        if (row.mode == ModeClass::LicenseMode) gm->mode = std::make_unique<LicenseMode>(CoreOf(ModeClass::LicenseMode));
        else TrackRace(row.mode);
        gm->options.assist = row.option;
        level->Player = row.slot ? std::make_unique<PlayerComponent>() : nullptr;
        if (row.slot) level->Player->demo = row.demo;
        level->SetAssistState();
        EXPECT_EQ(line->activeSelf(), row.shown);
    }
}
