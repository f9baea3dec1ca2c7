// The garage's purchases report to analytics: a bought car with the money before paying, a
// refused car or upgrade with the balance minus the price, a licence's bonus car with the
// licence's name. The hits are read off a loopback analytics endpoint.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/net/HttpClient.h"
#include "foundation/License.h"
#include "foundation/Vehicle.h"
#include "foundation/VehicleDB.h"
#include "race/GameManager.h"
#include "scenes/GameContent.h"
#include "services/Analytics.h"
#include "services/AnalyticsSettings.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/race/ManagerFixture.h"
#include "tests/support/LoopbackGameServer.h"

namespace {

using Event = std::map<std::string, std::string>;  // ec, el, ea, ev of one event hit

class PurchaseAnalyticsTest : public EngineFixture {
protected:
    LoopbackGameServer server;
    TestDataDirectory data;
    GameManager* gm = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        HttpClient::InstallEngineHook();
        AnalyticsSettings::Set({server.baseUrl(), "UA-1-1"});
        GameObject::Create(Analytics::mName)->AddComponent<Analytics>();
        gm = CreateManagerWithShippedContent();
        Frames(1);
        ASSERT_TRUE(gm->Ready());
    }
    void TearDown() override {
        GameContent::ResetState();
        EngineFixture::TearDown();
        AnalyticsSettings::Forget();
    }

    /// The event hits received once `n` of them arrived (within `limit`).
    std::vector<Event> Events(size_t n, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        std::vector<Event> events;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            events.clear();
            for (const auto& hit : server.RequestsTo("/collect")) {
                Event e;
                for (const auto& [k, v] : hit.fields) e[k] = v;
                if (e["t"] == "event") events.push_back({{"ec", e["ec"]}, {"el", e["el"]}, {"ea", e["ea"]}, {"ev", e["ev"]}});
            }
            if (events.size() >= n && HttpClient::Main().activeCount() == 0) break;
            Engine::Get().Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return events;
    }
    Vehicle* Car(const std::string& id) { return gm->vehicleDB()->vehiclesById.at(id); }
};

TEST_F(PurchaseAnalyticsTest, PurchasesReportTheirOutcomeAndBalance) {
    Vehicle* car = Car("KovanRook");
    car->price = 800;
    car->priceType = PriceType::Money;
    gm->finance = UserFinance(500, 0);
    EXPECT_FALSE(gm->UnlockVehicle(car));
    gm->finance = UserFinance(1000, 0);
    ASSERT_TRUE(gm->UnlockVehicle(car));
    gm->finance = UserFinance(500, 0);
    EXPECT_FALSE(gm->UpgradeVehicle("KovanRook", 0, 800, PriceType::Money));

    License license;
    license.licenseName = "B";
    license.courses.resize(1);
    gm->CreateLicenseGame(&license, &license.courses[0]);
    gm->UnlockBonusVehicle(Car("VireoLark"));

    std::vector<Event> want = {
        {{"ec", "KovanRook"}, {"el", "FARK: -300"}, {"ea", "UNLOCK - PARA YETMEDI"}, {"ev", "-300"}},
        {{"ec", "KovanRook"}, {"el", "KALAN: 1000"}, {"ea", "UNLOCKED"}, {"ev", "1000"}},
        {{"ec", "KovanRook"}, {"el", "FARK: -300"}, {"ea", "UPGRADE - PARA YETMEDI"}, {"ev", "-300"}},
        {{"ec", "LISANS B"}, {"el", "VireoLark"}, {"ea", "BONUS CAR CLAIM"}, {"ev", "0"}},
    };
    // Hits travel side by side and may arrive in any order.
    std::vector<Event> got = Events(want.size());
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
}

TEST_F(PurchaseAnalyticsTest, ADailyRewardCarOutsideALicenceReportsNothing) {
    gm->UnlockBonusVehicle(Car("VireoLark"));
    EXPECT_TRUE(gm->HasVehicle("VireoLark"));
    EXPECT_TRUE(Events(1, std::chrono::milliseconds(300)).empty());
}

}  // namespace
