#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "foundation/VehicleObj.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/foundation/LogCapture.h"

using CameraSettingsTest = EngineFixture;

// Anchors are found at any depth; an anchor set beforehand is kept; each missing anchor but the
// front one is logged once.
TEST_F(CameraSettingsTest, InitFindsMissingAnchorsAndLogsTheOnesNotFound) {
    GameObject* car = GameObject::Create("Car");
    GameObject* body = GameObject::Create("Body", car->transform());
    GameObject* arcade = GameObject::Create("ArcadeCamPos", body->transform());
    GameObject* front = GameObject::Create("FrontViewPos", car->transform());
    GameObject::Create("RallyCamPos", car->transform());
    GameObject* ownRally = GameObject::Create("MyRallyAnchor");

    VehicleObj obj;
    CameraSettings& cs = obj.cameraSettings();
    cs.rallyCamPos = ownRally->transform();
    LogCapture log;
    cs.Init(car->transform());

    EXPECT_EQ(cs.arcadeCamPos.get(), arcade->transform());
    EXPECT_EQ(cs.frontViewPos.get(), front->transform());
    EXPECT_EQ(cs.rallyCamPos.get(), ownRally->transform()) << "a set anchor is not searched again";
    EXPECT_EQ(cs.backViewPos.get(), nullptr);
    EXPECT_EQ(cs.kasa.get(), nullptr);
    EXPECT_EQ(&obj.vehicle().cameraSettings, &cs);
    EXPECT_EQ(log.Count("BackViewPos yok"), 1);
    EXPECT_EQ(log.Count("Kasa yok"), 1);
    EXPECT_EQ(log.Count("arcade follow pos yok"), 0);
    EXPECT_EQ(log.Count("rallyCamPos  yok"), 0);
    EXPECT_EQ(log.lines.size(), 2u);

    // A car without anchors: four lines, the front view is not logged.
    GameObject* bare = GameObject::Create("Bare");
    CameraSettings empty;
    LogCapture log2;
    empty.Init(bare->transform());
    EXPECT_EQ(log2.Count("arcade follow pos yok"), 1);
    EXPECT_EQ(log2.Count("rallyCamPos  yok"), 1);
    EXPECT_EQ(log2.lines.size(), 4u);
}
