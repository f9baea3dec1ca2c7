// The player's progress: vehicles, licences, career, daily rewards, invites, free offers,
// statistics and achievements.
#include "profile/UserBase.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "engine/save/SaveStore.h"
#include "foundation/AchievementsDB.h"
#include "foundation/CareerDB.h"
#include "foundation/Custom.h"
#include "foundation/DailyRewardsDB.h"
#include "foundation/GameData.h"
#include "foundation/LicenseDB.h"
#include "foundation/MarketBedava.h"
#include "foundation/Season.h"
#include "foundation/Vehicle.h"
#include "profile/FreeOperation.h"

// ---- Vehicles ----

bool UserBase::HasVehicle(const std::string& vehicleId) const {
    for (const auto& v : vehicleInventory.vehicles)
        if (v.vehicleId == vehicleId) return true;
    return false;
}

void UserBase::AddVehicleToInventory(const Vehicle* car) {
    // A null car, an empty id and a car already owned are ignored, which keeps vehicle ids unique
    // in the inventory.
    if (!car || car->vehicleId.empty() || HasVehicle(car->vehicleId)) return;
    std::vector<std::string> freeStyles;
    for (const auto& style : car->stickers)
        if (style.price == 0) freeStyles.push_back(style.id);
    // The -1 is the last upgrade index and means none yet; ApplyLoadedInventory skips negative
    // indexes.
    vehicleInventory.vehicles.emplace_back(car->vehicleId, -1, car->level, std::move(freeStyles));
}

// ---- Licences ----

bool UserBase::UserHasLicense(VehicleClass vehicleClass) const {
    // Asks the catalogue's completed flag, whereas IsLicenseCompleted asks the player's records. A
    // class without a licence, or a missing catalogue, counts as held here but as not completed
    // there.
    const License* license = licenseDB() ? licenseDB()->FindLicense(vehicleClass) : nullptr;
    return !license || license->completed;
}

bool UserBase::IsLicenseCompleted(VehicleClass vehicleClass) const {
    auto it = userLicenses.find(vehicleClass);
    return it != userLicenses.end() && it->second.completed;
}

UserLicense* UserBase::FindUserLicense(VehicleClass vehicleClass) {
    auto it = userLicenses.find(vehicleClass);
    // The pointer leads into the map, so changes through it are real. It stays valid when other
    // classes are inserted, but not after userLicenses is replaced by a load.
    return it == userLicenses.end() ? nullptr : &it->second;
}

int UserBase::GetFinishedCourseCount(VehicleClass vehicleClass) const {
    auto it = userLicenses.find(vehicleClass);
    return it == userLicenses.end() ? 0 : it->second.completedCourseCount();
}

float UserBase::GetCourseScore(VehicleClass vehicleClass, int index) const {
    auto it = userLicenses.find(vehicleClass);
    // A class without a record gives 0, so a caller cannot take 0 alone as a driven score.
    return it == userLicenses.end() ? 0.0f : it->second.GetCourseScore(index);
}

bool UserBase::AllLicensesCompleted() const {
    if (!licenseDB()) return true;  // no catalogue: nothing left to pass
    const auto& list = licenseDB()->licenses;
    const auto done = std::count_if(list.begin(), list.end(), [](const License* l) { return l && l->completed; });
    return done >= static_cast<long>(list.size());
}

bool UserBase::AllLicensesGold() const {
    if (!AllLicensesCompleted()) return false;
    for (const auto& [cls, license] : userLicenses) {
        if (!license.completed) continue;
        // Compares courses whose best cup is gold with the completed ones: 4 golds against 5
        // completed courses gives false.
        const auto gold = std::count_if(license.courses.begin(), license.courses.end(),
                                        [](const UserLicenseCourse& c) { return c.FindBestCup() == CupType::Gold; });
        if (gold < license.completedCourseCount()) return false;
    }
    return true;
}

bool UserBase::AllSeasonsCompleted() const {
    if (!careerDB()) return true;
    long seasons = 0, done = 0;
    for (const Season* s : careerDB()->Seasons) {
        if (!s) continue;  // an empty catalogue slot is no season
        ++seasons;
        // The flag adds 0 or 1. With three slots, one of them empty and both real seasons
        // completed, this ends at 2 of 2 and the result is true.
        done += s->completed;
    }
    return done >= seasons;
}

bool UserBase::LicenseCoursePassed(VehicleClass vehicleClass, int index, float score, CupType cup, bool wonCup) {
    UserLicenseCourse course(index, score, cup, wonCup);
    UserLicense* license = FindUserLicense(vehicleClass);
    if (license) {
        if (UserLicenseCourse* recorded = license->FindCourseByInd(index)) {
            // Lower is better: with 42.5 recorded, 40 replaces it and 45 does not. The cup is
            // handled separately, so a slower run can still add a cup the course lacks.
            if (score < recorded->score) recorded->score = score;
            if (wonCup && !recorded->HasCup(cup)) recorded->cups.push_back(cup);
        } else {
            license->AddCourse(course);
        }
    } else {
        UserLicense fresh(vehicleClass);
        fresh.AddCourse(course);
        // Points at the copy inside the map, because fresh is gone at the end of this block while
        // license is used below it.
        license = &userLicenses.insert_or_assign(vehicleClass, std::move(fresh)).first->second;
    }
    // Checked after the course was recorded, so the course just passed counts. Without a catalogue
    // the required count passed in is 0.
    const bool completed = license->CheckCompleted(licenseDB() ? licenseDB()->GetLicenseCourseCount(vehicleClass) : 0);
    if (licenseDB()) licenseDB()->SetCompleted(*license);
    SaveLocalLicenses();
    // Tells whether the licence is completed, not whether the save succeeded.
    return completed;
}

// ---- Career ----

void UserBase::CompleteEvent(const std::string& seasonId, const std::string& eventId) {
    UserEvent* record = nullptr;
    for (auto& e : userEvents)
        if (e.seasonId == seasonId) {
            record = &e;
            break;
        }
    // emplace_back may move the whole vector, so the pointer is taken from the new element it
    // returns.
    if (!record) record = &userEvents.emplace_back(seasonId);
    record->CompleteEvent(eventId);
    // The record is kept and saved even when the catalogue lacks the season; the catalogue mark is
    // just skipped.
    if (careerDB())
        if (Season* season = careerDB()->FindSeason(seasonId)) season->SetEventCompleted(eventId);
    SaveLocalEvents();
}

bool UserBase::HasEventRank(const std::string& eventId, int rank) {
    // The reload replaces the list in memory, so a rank that was added but not saved would be lost
    // here. That is why AddEventRank saves at once.
    if (SaveStore::Main().Exists(kEventRanksKey)) GetEventRanks();
    for (const auto& r : userEventRanks)
        if (r.eventId == eventId && r.rank == rank) return true;
    return false;
}

void UserBase::AddEventRank(const std::string& eventId, int rank) {
    userEventRanks.emplace_back(eventId, rank);
    SaveLocalEventRanks();
}

// ---- Daily rewards ----

bool UserBase::HasDailyRewards() const {
    const size_t count = dailyRewardsDB() ? dailyRewardsDB()->dailyRewards.size() : 0;
    // With 7 rewards, a count of 6 still leaves one and a count of 7 leaves none. A missing
    // catalogue counts as 0 rewards, giving false. The last claim time plays no part.
    return dailyRewardsClaimedDay < count;
}

void UserBase::ClaimDailyReward() {
    // Wrapping from 255 to 0 would make HasDailyRewards true again, so the count stops at the top.
    if (dailyRewardsClaimedDay < UINT8_MAX) ++dailyRewardsClaimedDay;  // the count is stored as a byte
    dailyRewardsLastClaimTime = Custom::UtcTimestampNow();
    SaveLocalDailyRewards();
}

// ---- Invites and free offers ----

void UserBase::AddInvite(const std::string& id) {
    // Changes the list in memory only; SaveLocalInvites writes it to the store.
    if (std::find(invites.begin(), invites.end(), id) == invites.end()) invites.push_back(id);
}

void UserBase::RemoveInvite(const std::string& id) {
    auto it = std::find(invites.begin(), invites.end(), id);
    if (it != invites.end()) invites.erase(it);
}

void UserBase::AddLocalFreeProduct(const MarketBedava& item) {
    const std::optional<FreeOperation> op = ParseFreeOperation(item.enumTip);
    if (!op) return;  // a name that is no free operation is never recorded
    // The enum's number is what gets saved, so renumbering FreeOperation would change the meaning
    // of lists already stored.
    const int value = static_cast<int>(*op);
    // Already recorded: returning here avoids a duplicate and a needless write.
    if (std::find(usedFreeProducts.begin(), usedFreeProducts.end(), value) != usedFreeProducts.end()) return;
    usedFreeProducts.push_back(value);
    SaveLocalFrees();
}

bool UserBase::CanUseFreeProduct(const MarketBedava& item) const {
    const std::optional<FreeOperation> op = ParseFreeOperation(item.enumTip);
    // AddLocalFreeProduct cannot record an unknown name, so allowing it here would make the offer
    // usable without end.
    if (!op) return false;
    const int value = static_cast<int>(*op);
    return std::find(usedFreeProducts.begin(), usedFreeProducts.end(), value) == usedFreeProducts.end();
}

// ---- Statistics and achievements ----

void UserBase::UpdateStatics(ModeClass, const std::string& track, const GameData& results) {
    // The empty mode argument keeps the result out of the per-mode statistics.
    statics.UpdateStats(std::nullopt, track, results);
    SaveLocalStatics();
}

void UserBase::RefreshAchievements() {
    AchievementsDB* db = achievementsDB();
    if (!db) return;
    // A set makes each lookup below quick, instead of searching the list once per achievement.
    const std::unordered_set<std::string> earned(userAchievements.begin(), userAchievements.end());
    for (Achievement& a : db->achievements) {
        // Assigned both ways, so an achievement that is no longer in the player's list loses its
        // mark.
        a.completed = earned.count(a.achievementId) > 0;
        // The id index may point at a different object from the list entry, so the flag is written
        // to both.
        auto it = db->achievementById.find(a.achievementId);
        if (it != db->achievementById.end() && it->second) it->second->completed = a.completed;
    }
}
