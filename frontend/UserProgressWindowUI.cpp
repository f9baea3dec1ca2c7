/*
 * Fills the same five labels from one of two sources: the live game manager, or its stored summary
 * of the server's copy. The totals after the slash come from the local catalogues in both cases,
 * so the two summaries can be compared directly.
 */
#include "frontend/UserProgressWindowUI.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/TextLabel.h"
#include "foundation/Custom.h"
#include "foundation/License.h"
#include "race/GameManager.h"

namespace {
std::string SyncDate(int64_t lastSync) {
    // A time of 0 or less means no sync yet and gives the localised "Never" text.
    return lastSync > 0 ? Custom::UtcTimestampToDate(lastSync) : Custom::GetLocalizeStr(UserProgressWindowUI::kNever, "");
}

std::string OutOf(int64_t n, size_t total) { return std::to_string(n) + "/" + std::to_string(total); }

// A label that is not set is skipped, so a window may leave some out.
void Set(const Ref<TextLabel>& label, const std::string& text) {
    if (TextLabel* l = label.get()) l->setText(text);
}
}  // namespace

void UserProgressWindowUI::Refresh() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // A missing catalogue gives a total of 0, so three vehicles would read "3/0".
    const size_t catalogueVehicles = gm->vehicleDB() ? gm->vehicleDB()->vehicleList.size() : 0;
    const size_t seasons = gm->careerDB() ? gm->Seasons().size() : 0;
    if (syncType == SyncType::Local) {
        Set(lastSync, SyncDate(gm->profile ? gm->profile->last_sync : 0));
        Set(coins, Custom::ToCurrency(static_cast<int64_t>(gm->finance.money)));
        Set(vehicles, OutOf(static_cast<int64_t>(gm->vehicleInventory.vehicles.size()), catalogueVehicles));
        // Only completed licences are named; with none the label becomes empty.
        std::vector<std::string> names;
        if (gm->licenseDB())
            for (const License* l : gm->licenses())
                if (l && l->completed) names.push_back(l->licenseName);
        Set(licenses, Custom::Implode(names, ", "));
        Set(events, OutOf(static_cast<int64_t>(gm->userEvents.size()), seasons));
    } else {
        const GameDataSummary& s = gm->remoteDataSummary;
        Set(lastSync, SyncDate(s.last_sync));
        Set(coins, Custom::ToCurrency(s.money));
        Set(vehicles, OutOf(s.vehicleCount, catalogueVehicles));
        // The summary already holds the licence names as one joined text, so no catalogue is
        // needed here.
        Set(licenses, s.licenses);
        Set(events, OutOf(s.eventCount, seasons));
    }
}
