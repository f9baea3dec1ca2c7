/*
 * Instantiates car prefabs and checks the names, layers, positions and physics bodies that other
 * code can look up on them, then feeds the definition parser texts with a single fault each. The
 * player cars come from the vehicle catalogue, so a car added there is tested without a change
 * here. One car is also left to settle in a real scene, and rays then show that it rests on the
 * road. The opponent prefab is held to a different set of rules: a kinematic body and a fixed list
 * of children.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/CarDefinition.h"
#include "tests/scenes/SceneFixture.h"

namespace {
// Adds nothing to the fixture; it gives these tests a suite name of their own.
class CarTemplateTest : public SceneFixture {};

// Direct children only, in hierarchy order, so comparing the result checks the order as well as
// the names.
std::vector<std::string> ChildNames(Transform* t) {
    std::vector<std::string> out;
    for (Transform* c : t->children()) out.push_back(c->name());
    return out;
}
}  // namespace

TEST_F(CarTemplateTest, EveryCatalogueCarHasTheNamedPartsInOrder) {
    std::ifstream in(std::string(RALLY_CONTENT_DIR) + "/vehicles.json");
    nlohmann::json j;
    in >> j;
    SceneManager::CreateScene("garage");
    for (const auto& v : j["vehicles"]) {
        SCOPED_TRACE(v["vehicleId"].get<std::string>());
        GameObject* car = Prefab::Instantiate(v["playerPrefab"].get<std::string>());
        ASSERT_NE(car, nullptr);
        EXPECT_TRUE(car->CompareTag("Player"));
        EXPECT_EQ(car->layer(), LayerMask::NameToLayer("Player"));
        auto* rb = car->GetComponent<Rigidbody>();
        ASSERT_NE(rb, nullptr);
        // The player's car is moved by the physics; the opponent below must be the opposite.
        EXPECT_FALSE(rb->isKinematic());
        EXPECT_GE(rb->colliders().size(), 2u);
        Transform* t = car->transform();
        std::vector<std::string> names = ChildNames(t);
        // Collects the wheels without their meshes: "WheelFL" is kept and "WheelFL_Visual" is
        // dropped. The comparison then fixes both their number and their order.
        std::vector<std::string> wheels;
        for (auto& n : names)
            if (n.rfind("Wheel", 0) == 0 && n.find("_Visual") == std::string::npos) wheels.push_back(n);
        EXPECT_EQ(wheels, (std::vector<std::string>{"WheelFL", "WheelFR", "WheelRL", "WheelRR"}));
        for (const char* w : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
            // Searched from the car's root by plain name, so the visual must sit beside its wheel,
            // not under it.
            ASSERT_NE(t->Find(std::string(w) + "_Visual"), nullptr) << "visual is a sibling";
            EXPECT_NE(t->Find(std::string(w) + "_Visual")->gameObject()->GetComponent<MeshFilter>(), nullptr);
            EXPECT_EQ(t->Find(w)->gameObject()->layer(), LayerMask::NameToLayer("Wheel"));
        }
        // Left is negative x and front is positive z, so front left must be (-, +) and rear right
        // (+, -); a mirrored or reversed car fails.
        EXPECT_LT(t->Find("WheelFL")->localPosition().x, 0.0f);
        EXPECT_GT(t->Find("WheelFL")->localPosition().z, 0.0f);
        EXPECT_GT(t->Find("WheelRR")->localPosition().x, 0.0f);
        EXPECT_LT(t->Find("WheelRR")->localPosition().z, 0.0f);
        // A slash steps down one level, so these paths pin the nesting of the body parts as well
        // as their names.
        for (const char* bone : {"COM", "FrontViewPos", "BackViewPos", "ArcadeCamPos", "RallyCamPos", "DriverFrontPos",
                                 "DustPivot", "SuspensionPivot/RoughnessPivot/Kasa/kasa",
                                 "SuspensionPivot/RoughnessPivot/Kasa/glass", "SuspensionPivot/RoughnessPivot/Kasa/LensFlare/1",
                                 "SuspensionPivot/RoughnessPivot/Kasa/FogLight", "SuspensionPivot/RoughnessPivot/Kasa/Exhaust"})
            EXPECT_NE(t->Find(bone), nullptr) << bone;
        auto* kasa = t->Find("SuspensionPivot/RoughnessPivot/Kasa/kasa")->gameObject();
        ASSERT_NE(kasa->GetComponent<MeshRenderer>(), nullptr);
        EXPECT_TRUE(kasa->GetComponent<MeshRenderer>()->sharedMaterial()->HasProperty("_Color"));
        // The body must use the COM child's position, in the car's own space, so moving that child
        // has to move the centre of mass with it.
        EXPECT_EQ(rb->centerOfMass(), t->Find("COM")->localPosition());
        // Removed at once, so the next car is not created on top of this one.
        Object::DestroyImmediate(car);
    }
}

TEST_F(CarTemplateTest, SpawnedCarBodyComesToRestOnTheRoad) {
    SceneManager::LoadSceneImmediate("ForestCircuit");
    Transform* spawn = GameObject::FindWithTag("Respawn")->transform();
    GameObject* car = Prefab::Instantiate(Prefab::Find("Car_VireoLark"), spawn->position(), spawn->rotation());
    ASSERT_NE(car, nullptr);
    auto* rb = car->GetComponent<Rigidbody>();
    // 150 frames of 0.02 s give the car 3 s to drop and settle.
    Frames(150);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    EXPECT_LT(rb->angularVelocity().magnitude(), 0.05f);
    // Resting on its body box: the road lies just under the sill, looking past the car's own layers.
    uint32_t mask = ~LayerMask::GetMask({"Player", "Wheel"});
    RaycastHit hit;
    // Starts 3 m above the centre of mass, outside the car, so the 8 m ray can meet the roof as
    // well as the road.
    const Vector3 above = rb->worldCenterOfMass() + car->transform()->up() * 3.0f;
    ASSERT_TRUE(Physics::Raycast(above, -car->transform()->up(), hit, 8.0f, mask));
    EXPECT_EQ(hit.collider->gameObject()->layer(), LayerMask::NameToLayer("Road"));
    // A dot product near 1 means the car stands square to the surface under it, whatever the
    // slope.
    EXPECT_NEAR(Vector3::Dot(car->transform()->up(), hit.normal), 1.0f, 0.01f);
    // The first collider is taken as the body box; its lowest world y should be within 0.12 m of
    // the road.
    const float sill = car->GetComponent<Rigidbody>()->colliders().front()->bounds().min().y;
    EXPECT_NEAR(sill, hit.point.y, 0.12f) << "the body box sits on the road";
    // The same ray without the mask: it proves that the first result depended on skipping the
    // car's layers.
    ASSERT_TRUE(Physics::Raycast(above, -car->transform()->up(), hit, 8.0f));
    EXPECT_EQ(hit.rigidbody(), rb) << "without the mask the car's own roof is hit first";
}

TEST_F(CarTemplateTest, OpponentTemplateIsKinematicWithPivotRayPointsAndMeshes) {
    SceneManager::CreateScene("t");
    GameObject* ai = Prefab::Instantiate(CarTemplateBuilder::kOpponentPrefab);
    ASSERT_NE(ai, nullptr);
    ASSERT_NE(ai->GetComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(ai->GetComponent<Rigidbody>()->isKinematic());
    // Compares the whole list, so an extra, missing or reordered child fails.
    EXPECT_EQ(ChildNames(ai->transform()), (std::vector<std::string>{"{BodyPivot}", "{RP1}", "{RP2}", "BlobShadow"}));
    EXPECT_NE(ai->GetComponentInChildren<MeshFilter>(), nullptr);
    EXPECT_LT(ai->transform()->Find("{RP1}")->localPosition().x, 0.0f);
    ASSERT_GE(CarTemplateBuilder::OpponentMeshNames().size(), 3u);
    // Holds mesh addresses, so two names that share one mesh make the set smaller than the list of
    // names.
    std::set<const Mesh*> distinct;
    for (auto& n : CarTemplateBuilder::OpponentMeshNames()) {
        MeshPtr m = CarTemplateBuilder::OpponentMesh(n);
        ASSERT_TRUE(m) << n;
        EXPECT_GT(m->triangles.size(), 100u);
        distinct.insert(m.get());
    }
    EXPECT_EQ(distinct.size(), CarTemplateBuilder::OpponentMeshNames().size());
    // An unknown name gives null rather than a substitute body.
    EXPECT_EQ(CarTemplateBuilder::OpponentMesh("NoSuchBody"), nullptr);
}

TEST_F(CarTemplateTest, BadCarDefinitionsAreRefused) {
    // The fields that suffice for a valid car. Each case but the one with missing fields appends a
    // single bad entry to them, so the refusal can only be about that entry.
    const std::string ok = R"("vehicleId": "X", "length": 4, "width": 1.8, "height": 1.4, "wheelBase": 2.5,
        "trackWidth": 1.5, "wheelRadius": 0.32, "wheelWidth": 0.22, "mass": 1100)";
    EXPECT_NO_THROW(CarDefinition::Parse("{" + ok + "}", "X.json"));
    // The limits can depend on other fields: a centre of mass 3 m up is refused on a car 1.4 m
    // high, and gear ratios 9 then 12 are refused because they rise.
    struct Case {
        std::string text, expected;
    } cases[] = {
        {"{" + ok + R"(, "shape": "van"})", "X.json: shape:"},
        {"{" + ok + R"(, "wings": 2})", "X.json: wings: unknown field"},
        {R"({"vehicleId": "X", "length": 4})", "X.json: width: is missing"},
        {"{" + ok + R"(, "centerOfMass": [0, 3, 0]})", "X.json: centerOfMass: must lie inside"},
        {"{" + ok + R"(, "colors": {"body": [2, 0, 0]}})", "X.json: colors.body:"},
        {"{" + ok + R"(, "gearRatios": [9, 12]})", "X.json: gearRatios: must fall"},
        {"{" + ok + R"(, "gearRatios": [9]})", "X.json: gearRatios: must list"},
        {"{" + ok + R"(, "effectiveGearRatio": 0})", "X.json: effectiveGearRatio: must be in"},
        {"{" + ok + R"(, "drag": -0.1})", "X.json: drag: must be in"},
        {"{" + ok + R"(, "assistIntensity": 1.5})", "X.json: assistIntensity: must be in"},
        {"{" + ok + R"(, "assistMaxSteerAngle": "wide"})", "X.json: assistMaxSteerAngle: must be a number"},
        {"{" + ok + R"(, "burnout": 1})", "X.json: burnout: must be true or false"},
    };
    for (const Case& c : cases) {
        try {
            CarDefinition::Parse(c.text, "X.json");
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            // Only the start of the message is compared: file, field and, where given, the reason.
            EXPECT_EQ(std::string(e.what()).rfind(c.expected, 0), 0u) << e.what();
        }
    }
}
