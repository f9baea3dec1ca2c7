// Every licence scene holds the licence's courses in order, each with its start, its finish and
// the objects of its kind, and the race content of a track; a brake course's finish is the box
// the car must stop in.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/ContentError.h"
#include "foundation/LicenseCourseObj.h"
#include "foundation/LicenseDB.h"
#include "race/BrakeTrigger.h"
#include "race/FinishTrigger.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "race/LicenseManager.h"
#include "race/LicenseMode.h"
#include "scenes/LicenseSceneDefinition.h"
#include "scenes/TrackLayout.h"
#include "tests/race/ManagerFixture.h"
#include "tests/scenes/SceneFixture.h"

namespace {
// Loads the licence scenes from the shipped catalogue and compares the objects in them with the
// course data they were built from. The helpers read a course only through its transform: road
// under a point, cones by layer, children by name, and distance ahead of the start. The first test
// walks all scenes without running frames. The next two show one course by activating both its
// object and the manager's, then step physics to see wheels counted and cones restored. The last
// needs no scene: it feeds text to the definition parser and compares the error messages.
class LicenseSceneTest : public SceneFixture {
protected:
    // The instance pointer is static, so it would carry this test's level manager over into the
    // next test unless it is cleared here.
    void TearDown() override {
        LevelManager::Instance = nullptr;
        SceneFixture::TearDown();
    }
    // The ray starts 3 m above the point and is 10 m long, so it finds road from 3 m above to 7 m
    // below it. The mask admits the Road layer alone, so a cone or trigger box in the way is not
    // taken for road.
    static bool RoadBelow(Vector3 p) {
        RaycastHit hit;
        return Physics::Raycast(p + Vector3{0, 3, 0}, Vector3::down(), hit, 10.0f, LayerMask::GetMask({"Road"}));
    }
    // Picks cones by their layer, whatever they are called, and looks at the course's direct
    // children only.
    static std::vector<GameObject*> Cones(Transform* course) {
        std::vector<GameObject*> out;
        for (Transform* t : course->children())
            if (t->gameObject()->layer() == LayerMask::NameToLayer("Duba")) out.push_back(t->gameObject());
        return out;
    }
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: "Apex_" finds "Apex_0" but not "My_Apex_0".
    static std::vector<GameObject*> Named(Transform* course, const std::string& prefix) {
        std::vector<GameObject*> out;
        for (Transform* t : course->children())
            if (t->name().rfind(prefix, 0) == 0) out.push_back(t->gameObject());
        return out;
    }
    // How far along the course a point lies, from its spawn point.
    static float Ahead(const LicenseCourseObj* obj, Vector3 p) {
        // The dot product with the start's forward drops any sideways offset and is negative
        // behind the start. It is a straight measure, so past a bend it gives less than the
        // distance driven along the road.
        const Transform* spawn = obj->playerSpawnpoint.get();
        return Vector3::Dot(p - spawn->position(), spawn->forward());
    }
};
}  // namespace

// For each licence, checks the catalogue entry first, then loads its scene and compares the
// manager's course objects with the entry's courses index by index. Checks that later lines depend
// on are ASSERTs, so a null pointer or short list ends the test instead of being used.
TEST_F(LicenseSceneTest, EveryLicenceSceneHoldsItsCoursesInOrderWithTheirKindsObjects) {
    LicenseDB& db = *content->settings.assets.licenseDB;
    ASSERT_EQ(db.licenseObjs.size(), 4u);
    std::set<VehicleClass> classes;
    for (const auto& lic : db.licenseObjs) {
        // Must stay a reference: the scene's courses are compared by address with the entries of
        // this list below, and a copy would have other addresses.
        License& l = lic->license;
        SCOPED_TRACE(l.sceneName);
        classes.insert(l.vehicleClass);
        std::set<LicenseMissionType> kinds;
        for (const LicenseCourse& c : l.courses) kinds.insert(c.missionType);
        // The set drops repeated kinds, so a licence may ask for one kind twice. Five distinct
        // kinds already take five courses, which together with the upper bound below leaves five
        // or six.
        EXPECT_EQ(kinds.size(), 5u) << "every licence asks for all five kinds";
        EXPECT_GE(l.courses.size(), 4u);
        EXPECT_LE(l.courses.size(), 6u);

        ASSERT_NE(SceneManager::LoadSceneImmediate(l.sceneName), nullptr);
        // The level manager woke and took the licence manager (its wake hides the manager's object).
        ASSERT_NE(LevelManager::Instance, nullptr);
        // Passing true includes inactive objects; without it the hidden manager would not be
        // found.
        auto* manager = GameObject::FindObjectOfType<LicenseManager>(true);
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(LevelManager::Instance->licenseManager.get(), manager);
        EXPECT_TRUE(manager->gameObject()->CompareTag("LicenseManager"));
        EXPECT_EQ(manager->licenseObj, lic.get());
        ASSERT_NE(GameObject::FindWithTag("WaypointCircuit"), nullptr);
        EXPECT_EQ(GameObject::Find("Track/FinishTrigger"), nullptr) << "the courses have their own finishes";
        auto* layout = GameObject::FindObjectOfType<TrackLayout>();
        ASSERT_NE(layout, nullptr);

        // The lengths must agree before the loop, since one index is used for both lists.
        ASSERT_EQ(manager->courseObjs.size(), l.courses.size());
        for (size_t i = 0; i < l.courses.size(); ++i) {
            const LicenseCourse& course = l.courses[i];
            LicenseCourseObj* obj = manager->courseObjs[i].get();
            SCOPED_TRACE("course " + std::to_string(i + 1));
            ASSERT_NE(obj, nullptr);
            // Compares addresses: the object must point at the catalogue's own course, not at an
            // equal copy.
            EXPECT_EQ(obj->course, &course);
            Transform* t = obj->transform();
            EXPECT_EQ(t->parent(), manager->transform());
            EXPECT_FALSE(obj->gameObject()->activeSelf()) << "only the current course is shown";

            // The start: on the road, facing along the route, its progress node at or just behind it.
            ASSERT_TRUE(obj->playerSpawnpoint);
            Transform* spawn = obj->playerSpawnpoint.get();
            EXPECT_EQ(spawn->parent(), t);
            EXPECT_TRUE(RoadBelow(spawn->position()));
            // The cast turns a negative index into a huge number, so this single comparison guards
            // both ends of the list before it is indexed.
            ASSERT_LT(static_cast<size_t>(obj->startWaypointIndex), layout->waypoints.size());
            Transform* node = layout->waypoints[static_cast<size_t>(obj->startWaypointIndex)].get();
            // Both directions are unit vectors, so 0.9 allows about 25 degrees between them.
            EXPECT_GT(Vector3::Dot(node->forward(), spawn->forward()), 0.9f);
            EXPECT_LE(Ahead(obj, node->position()), 0.1f);
            // Together with the line above, the node may lie from 25 m behind the start to 0.1 m
            // ahead of it, the latter being mere rounding room.
            EXPECT_GT(Ahead(obj, node->position()), -25.0f);

            // The finish: a trigger of the course ahead of its start.
            ASSERT_TRUE(obj->finishTrigger);
            GameObject* finish = obj->finishTrigger.get();
            EXPECT_EQ(finish->transform()->parent(), t);
            ASSERT_NE(finish->GetComponent<FinishTrigger>(), nullptr);
            ASSERT_NE(finish->GetComponent<BoxCollider>(), nullptr);
            EXPECT_TRUE(finish->GetComponent<BoxCollider>()->isTrigger());
            // Measured along the start's direction, so a course that bends needs more than 40 m of
            // road to pass.
            EXPECT_GT(Ahead(obj, finish->transform()->position()), 40.0f);
            EXPECT_TRUE(RoadBelow(finish->transform()->position()));

            // The course object is inactive at this point, so inactive children have to be
            // included for the brake zone to be found.
            const auto brakeZones = obj->GetComponentsInChildren<BrakeTrigger>(true);
            const auto cones = Cones(t);
            switch (course.missionType) {
                case LicenseMissionType::Brake: {
                    // The stop box (the finish) spans the road; the brake zone lies just before it.
                    ASSERT_EQ(brakeZones.size(), 1u);
                    EXPECT_EQ(finish->name(), "StopBox");
                    const Vector3 box = finish->GetComponent<BoxCollider>()->size();
                    EXPECT_NEAR(box.x, layout->roadWidth, 0.01f);
                    const float zone = Ahead(obj, brakeZones[0]->transform()->position());
                    const float zoneLength = brakeZones[0]->GetComponent<BoxCollider>()->size().z;
                    // Two boxes that touch end to end have their centres half of their summed
                    // lengths apart: a 30 m zone before an 8 m box gives (30 + 8) / 2 = 19 m. A
                    // gap or an overlap of more than half a metre fails.
                    EXPECT_NEAR(Ahead(obj, finish->transform()->position()) - zone, (zoneLength + box.z) / 2, 0.5f);
                    EXPECT_EQ(cones.size(), 4u) << "one cone at each corner of the box";
                    break;
                }
                case LicenseMissionType::Apex: {
                    EXPECT_TRUE(brakeZones.empty());
                    const auto apexCones = Named(t, "Apex_");
                    ASSERT_GE(apexCones.size(), 3u);
                    // Each apex cone stands at the inside of its bend: on the side the road turns to.
                    for (GameObject* cone : apexCones) {
                        const Vector3 p = cone->transform()->position();
                        // Linear search for the waypoint nearest to the cone. On a tie the earlier
                        // one stays, because the comparison is strict.
                        size_t near = 0;
                        for (size_t w = 0; w < layout->waypoints.size(); ++w)
                            if (Vector3::Distance(layout->waypoints[w]->position(), p) <
                                Vector3::Distance(layout->waypoints[near]->position(), p))
                                near = w;
                        // The bend is judged from the waypoints on either side, so the nearest one
                        // may be neither the first nor the last. At 0, near - 1 would wrap round
                        // to a huge index.
                        ASSERT_GT(near, 0u);
                        ASSERT_LT(near + 1, layout->waypoints.size());
                        const Transform* w = layout->waypoints[near].get();
                        // The y of this cross product is positive when the road turns right and
                        // negative when it turns left. For forward (0, 0, 1) before and (1, 0, 0)
                        // after, a right turn, it is 1.
                        const float turn = Vector3::Cross(layout->waypoints[near - 1]->forward(),
                                                          layout->waypoints[near + 1]->forward()).y;
                        const Vector3 right = Vector3::Cross(Vector3::up(), w->forward());
                        // The second factor is positive for a cone to the right of the waypoint,
                        // so the product is positive only when turn and cone are on the same side.
                        // A left bend with its cone on the left multiplies two negatives. A
                        // straight piece gives 0 and fails.
                        EXPECT_GT(turn * Vector3::Dot(p - w->position(), right), 0.0f) << cone->name();
                        EXPECT_TRUE(RoadBelow(p)) << cone->name();
                    }
                    break;
                }
                // The three remaining kinds share one layout: no brake zone and a plain finish
                // line.
                default:
                    EXPECT_TRUE(brakeZones.empty());
                    EXPECT_EQ(finish->name(), "Finish");
                    // A finish line across the road and its shoulders.
                    EXPECT_GT(finish->GetComponent<BoxCollider>()->size().x, layout->roadWidth);
                    break;
            }
            // Cone gates and slaloms lie on the road between the start and the finish.
            for (GameObject* cone : cones) {
                // rfind gives 0 for a matching prefix and something non-zero otherwise, so a cone
                // is skipped when it has neither prefix. "Gate_1" is checked, while "Apex_1" is
                // passed over.
                if (cone->name().rfind("Gate_", 0) && cone->name().rfind("Slalom_", 0)) continue;
                EXPECT_TRUE(RoadBelow(cone->transform()->position())) << cone->name();
                const float at = Ahead(obj, cone->transform()->position());
                EXPECT_GT(at, 0.0f) << cone->name();
            }
        }
    }
    // With four licences in the catalogue, four distinct classes mean that no class appears twice.
    EXPECT_EQ(classes.size(), 4u) << "one licence per vehicle class";
}

// A car standing in the stop box puts its four wheels in it; one straddling the box's near edge
// only its front two.
TEST_F(LicenseSceneTest, BrakeCourseStopBoxCountsTheWheelsOfACarStandingInIt) {
    GameManager* gm = CreateManagerWithShippedContent();
    Frames(1);  // the manager starts: it is the game's, kept across scene loads
    // The scene loads with no mode set; the licence mode is created further down, once the brake
    // course is known.
    gm->mode.reset();
    License* licence = nullptr;
    for (const auto& obj : gm->licenseDB()->licenseObjs)
        if (obj->license.vehicleClass == VehicleClass::Rally2WD) licence = &obj->license;
    ASSERT_NE(licence, nullptr);
    ASSERT_NE(SceneManager::LoadSceneImmediate(licence->sceneName), nullptr);
    auto* manager = GameObject::FindObjectOfType<LicenseManager>(true);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->licenseObj->license.id, licence->id);
    // The address matters as well as the id, because the mode below is given pointers into this
    // same catalogue.
    EXPECT_EQ(&manager->licenseObj->license, licence) << "the scene binds the running game's catalogue";

    size_t brake = 0;
    while (brake < licence->courses.size() && licence->courses[brake].missionType != LicenseMissionType::Brake) ++brake;
    // The search stops at the list's size when there is no brake course, which would be out of
    // range. The index also picks the course object, as both lists run in the same order.
    ASSERT_LT(brake, licence->courses.size());
    LicenseCourse& course = licence->courses[brake];
    const ModeCore* core = nullptr;
    for (ModeCore* m : gm->modeDB()->modes)
        if (m->modeType == ModeClass::LicenseMode) core = m;
    gm->mode = std::make_unique<LicenseMode>(core, licence, &course);
    LicenseCourseObj* obj = manager->courseObjs[brake].get();
    // An object is active in the scene only if its parent is too, so the course and the manager
    // above it both have to be switched on.
    obj->gameObject()->SetActive(true);
    manager->gameObject()->SetActive(true);

    GameObject* box = obj->finishTrigger.get();
    auto* finish = box->GetComponent<FinishTrigger>();
    const float boxLength = box->GetComponent<BoxCollider>()->size().z;
    // With its centre on the box's centre, the car has both axles inside. Moved back by half the
    // box's length, its centre is over the near edge, which leaves the front axle inside and the
    // rear one outside.
    const struct {
        const char* name;
        float back;  // metres behind the box's centre
        int wheels;
    } rows[] = {{"fully inside", 0, 4}, {"across the near edge", boxLength / 2, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Transform* bt = box->transform();
        // Starts the car 1.2 m below the box's centre, closer to the road, and turned the way the
        // box faces.
        const Vector3 at = bt->position() - bt->forward() * row.back + Vector3{0, -1.2f, 0};
        GameObject* car = Prefab::Instantiate(Prefab::Find("Car_" + course.vehicleId), at, bt->rotation());
        ASSERT_NE(car, nullptr);
        // Lets the car come to rest first, so that the count is not read while it still bounces or
        // rolls.
        Frames(100);
        EXPECT_LT(car->GetComponent<Rigidbody>()->velocity().magnitude(), 0.1f) << "standing";
        EXPECT_EQ(finish->wheels, row.wheels);
        // The car has to be gone at once, since the next row puts another in almost the same
        // place.
        Object::DestroyImmediate(car);
        obj->gameObject()->SetActive(false);  // a fresh count for the next car
        obj->gameObject()->SetActive(true);
    }
}

// A retry starts with the cones the first run had: showing the course again puts a knocked
// cone back where it stood.
TEST_F(LicenseSceneTest, ShowingACourseAgainPutsItsKnockedConesBack) {
    const License& l = content->settings.assets.licenseDB->licenseObjs.front()->license;
    ASSERT_NE(SceneManager::LoadSceneImmediate(l.sceneName), nullptr);
    auto* manager = GameObject::FindObjectOfType<LicenseManager>(true);
    ASSERT_NE(manager, nullptr);
    manager->gameObject()->SetActive(true);
    GameObject* course = manager->courseObjs.front()->gameObject();
    course->SetActive(true);
    const auto cones = Cones(course->transform());
    ASSERT_FALSE(cones.empty());
    // Lets the cones settle, so that the position recorded next is one at rest.
    Frames(30);
    auto* cone = cones.front()->GetComponent<Rigidbody>();
    const Vector3 stood = cone->transform()->position();
    // Moves the cone about 5 m and tips it by 80 degrees; the speed given next makes position,
    // rotation and motion all differ from the start.
    cone->Teleport(stood + Vector3{4, 0.5f, 3}, Quaternion::Euler(80, 0, 0));
    cone->setVelocity({5, 0, 0});
    Frames(10);
    // Proves that the cone really is away from its place, as otherwise the checks after the reset
    // would pass without any reset.
    ASSERT_GT(Vector3::Distance(cone->transform()->position(), stood), 3.0f);

    course->SetActive(false);
    course->SetActive(true);
    Frames(2);
    EXPECT_LT(Vector3::Distance(cone->transform()->position(), stood), 0.05f);
    // Putting the cone back must also cancel its speed, or it would slide off again.
    EXPECT_LT(cone->velocity().magnitude(), 0.1f);
    // The limit of 0.99 allows a lean of about 8 degrees; the 80 degree tip would give about 0.17.
    EXPECT_GT(Vector3::Dot(cone->transform()->up(), Vector3::up()), 0.99f) << "standing, not lying";
}

// All course cases share one sound road, and a good file is parsed first, so a refusal afterwards
// comes from the course entry under test.
TEST_F(LicenseSceneTest, BadCourseLayoutsAreRefusedNamingTheField) {
    // 400 m straight, a right-hand bend, 100 m straight, a left-hand bend, 300 m straight,
    // sampled every 10 m as the designers' roads are.
    std::string line;
    {
        Vector3 p{0, 0, 0};
        float heading = 0;
        // Writes one [x, 0, z] point, with a comma before all but the first. The brackets of the
        // whole list are added where the road text is put together.
        auto emit = [&] { line += (line.empty() ? "[" : ", [") + std::to_string(p.x) + ", 0, " + std::to_string(p.z) + "]"; };
        auto walk = [&](int steps, float turn) {
            for (int i = 0; i < steps; ++i) {
                // Half of the turn is applied before the step and half after, so each step runs
                // along the chord of its arc. In a 10 degree step from heading 0 the point moves
                // at 5 degrees and the heading ends at 10; a positive turn goes right, towards +x.
                heading += turn / 2;
                p += Vector3{std::sin(heading * 0.0174533f), 0, std::cos(heading * 0.0174533f)} * 10.0f;
                heading += turn / 2;
                emit();
            }
        };
        // walk writes a point only after moving, so the road's first point has to be written here.
        emit();
        walk(40, 0);
        walk(9, 10);  // 90 degrees over 90 m
        walk(10, 0);
        walk(9, -10);
        walk(30, 0);
    }
    const std::string road = R"("sceneName": "L", "closed": false, "surface": "asphalt", "roadWidth": 10, "centerLine": [)" +
                             line + "]";
    auto file = [&](const std::string& courses) { return "{" + road + ", \"courses\": [" + courses + "]}"; };
    // By distance the bends run from about 400 to 490 m, to the right, and from 590 to 680 m, to
    // the left. The brake course ends on the straight before them and the apex course, 390 to 700,
    // covers both.
    const auto ok = LicenseSceneDefinition::Parse(
        file(R"({"missionType": "Brake", "start": 10, "end": 380}, {"missionType": "Apex", "start": 390, "end": 700})"), "L.json");
    ASSERT_EQ(ok.courses.size(), 2u);
    EXPECT_EQ(ok.courses[1].apexSides, (std::vector<float>{1, -1})) << "two bends: right, then left";
    const int length = static_cast<int>(ok.Curve().length());
    // Leaves 20 m of road after the finish, less than the 30 m required, whatever exact length the
    // curve has.
    const std::string late = std::to_string(length - 20);

    // Each entry breaks one rule on the road above. From 10 to 55 is 45 m, under the minimum of
    // 50. A start at 100 lies before the previous end at 150. A brake end at 75 is long enough as
    // a course but short of run-up, and one at 450 falls in the first bend. An apex course from 10
    // to 380 stays on the first straight. The empty string yields an empty course list.
    struct Case {
        std::string courses, expected;
    } cases[] = {
        {R"({"missionType": "Drive", "start": 10, "end": 55})", "L.json: courses[0].end: a course is at least 50 m long"},
        {R"({"missionType": "Drive", "start": 10, "end": 150}, {"missionType": "Race", "start": 100, "end": 300})",
         "L.json: courses[1].start: overlaps the course before it"},
        {R"({"missionType": "Drive", "start": 10, "end": 9000})", "L.json: courses[0].end: must be within"},
        {R"({"missionType": "Race", "start": 300, "end": )" + late + "}", "L.json: courses[0].end: must lie 30 m before the road's end"},
        {R"({"missionType": "Drive", "start": 10, "end": 150, "boxLength": 8})", "L.json: courses[0].boxLength: only a Brake"},
        {R"({"missionType": "Brake", "start": 10, "end": 75})", "L.json: courses[0].end: a Brake course needs 30 m of run-up"},
        {R"({"missionType": "Brake", "start": 300, "end": 450})", "L.json: courses[0].end: the stop box must lie on a straight"},
        {R"({"missionType": "Apex", "start": 10, "end": 380})", "L.json: courses[0].end: an Apex course needs a bend"},
        {R"({"missionType": "Drift", "start": 10, "end": 150})", "L.json: courses[0].missionType:"},
        {R"({"missionType": "Drive", "start": 10, "end": 150, "gates": 60})", "L.json: courses[0].gates:"},
        {R"({"missionType": "Drive", "start": 10, "end": 150, "cones": 3})", "L.json: courses[0].cones: unknown field"},
        {"", "L.json: courses: a licence scene needs at least one course"},
    };
    for (const Case& c : cases) {
        try {
            LicenseSceneDefinition::Parse(file(c.courses), "L.json");
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.courses;
        } catch (const ContentError& e) {
            // Position 0 means that the message begins with the expected text, so a case may give
            // just the file, the field and the first words.
            EXPECT_EQ(std::string(e.what()).find(c.expected), 0u) << e.what();
        }
    }
    // The rest of the file is a track definition.
    try {
        // The course list is empty here too, but the missing surface has to be the error reported.
        LicenseSceneDefinition::Parse(R"({"sceneName": "L", "closed": false, "courses": []})", "L.json");
        ADD_FAILURE() << "a scene without a road was accepted";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()).find("L.json: surface:"), 0u) << e.what();
    }
}
