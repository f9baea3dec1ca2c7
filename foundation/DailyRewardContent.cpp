/*
 * Turns the parsed reward document into a DailyRewardsDB, one entry per object and in the
 * document's order. The kind of each entry decides which of vehicleId and coin must be filled and
 * which must stay empty or 0. Car ids are looked up in the catalogue, so its vehicles have to be
 * filled in before Read is called.
 */
#include "foundation/DailyRewardContent.h"

#include <string>

#include "foundation/ContentReader.h"

namespace {
constexpr long long kMaxCoin = 1'000'000'000;
constexpr size_t kMaxDays = 255;  // the claimed day is stored as a byte
}  // namespace

std::unique_ptr<DailyRewardsDB> DailyRewardContent::Read(const nlohmann::json& doc, const ContentCatalogues& cat) {
    auto db = std::make_unique<DailyRewardsDB>();
    if (doc.is_null()) return db;
    ContentReader root(kFile, doc);
    root.Require("dailyRewards");
    for (ContentReader& r : root.Objects("dailyRewards")) {
        DailyReward d;
        r.Require("rewardType");
        r.ReadEnum("rewardType", d.rewardType, {"Coin", "Car"});
        r.Read("vehicleId", d.vehicleId);
        r.Read("coin", d.coin, 0, kMaxCoin);
        // The two kinds exclude each other: a car with coin 500 is rejected, and so is a coin
        // reward with coin 0.
        if (d.rewardType == DailyRewardType::Car) {
            r.Require("vehicleId");
            r.Check(cat.vehicles.count(d.vehicleId) > 0, "vehicleId", "no vehicle with id \"" + d.vehicleId + "\" in vehicles.json");
            r.Check(d.coin == 0, "coin", "a car reward gives no coins");
        } else {
            r.Check(d.vehicleId.empty(), "vehicleId", "a coin reward names no car");
            r.Check(d.coin > 0, "coin", "a coin reward gives at least 1 coin");
        }
        r.Read("atlas", d.atlas);
        r.Read("spritename", d.spritename);
        r.Read("titleColor", d.titleColor);
        r.Finish();
        db->dailyRewards.push_back(std::move(d));
    }
    // 255 entries pass and 256 fail.
    root.Check(db->dailyRewards.size() <= kMaxDays, "dailyRewards", "at most 255 days");
    root.Finish();
    return db;
}
