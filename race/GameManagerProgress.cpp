/*
 * Holds the rules for the player's money, cars, career and licences, working on the profile
 * records in memory and on the catalogue databases. A purchase checks its conditions, takes a
 * snapshot, opens a save transaction, changes the records and ends in FinishPurchase, which either
 * announces the new balance or puts the snapshot back. Gifts and selections skip that path and
 * save directly. The career and licence queries compare the player's records with the catalogue
 * and return zero, null or empty text where there is nothing to compare.
 */
#include "race/GameManager.h"

#include <algorithm>
#include <exception>

#include "engine/save/SaveStore.h"
#include "engine/save/SaveTransaction.h"
#include "engine/ui/Sprite.h"
#include "foundation/CareerDB.h"
#include "foundation/CareerEvent.h"
#include "foundation/Custom.h"
#include "foundation/Delegates.h"
#include "foundation/License.h"
#include "foundation/LicenseDB.h"
#include "foundation/Season.h"
#include "foundation/Track.h"
#include "foundation/TrackDB.h"
#include "foundation/Vehicle.h"
#include "foundation/VehicleDB.h"
#include "services/Analytics.h"

namespace {

/// Sends one analytics event when analytics exists; a failure there never stops a purchase.
template <class Send>
void ReportToAnalytics(Send&& send) {
    // Without an analytics instance the callback is not run at all. Only exceptions derived from
    // std::exception are swallowed below; others still pass through.
    if (!Analytics::Instance) return;
    try {
        send(*Analytics::Instance);
    } catch (const std::exception&) {
    }
}

// The balance a price type draws on; null for a type that is neither currency.
int* BalanceOf(UserFinance& finance, PriceType type) {
    // The pointer leads into the given finance record, so writing through it changes the balance
    // itself.
    if (type == PriceType::Gold) return &finance.gold;
    if (type == PriceType::Money) return &finance.money;
    return nullptr;
}

void ApplyMoney(UserFinance& finance, int amount, PriceType type, Operation operation) {
    int* balance = BalanceOf(finance, type);
    // A type without a balance leaves the finance untouched, with no report to the caller, so a
    // caller that must refuse such a type has to test it first.
    if (!balance) return;
    switch (operation) {
    case Operation::Add: *balance += amount; break;
    case Operation::Sub: *balance -= amount; break;
    case Operation::Equal: *balance = amount; break;
    }
}

void RaiseFinanceChanged(PriceType type) {
    if (Delegates::OnFinanceChanged.HasSubscribers()) Delegates::OnFinanceChanged.Raise(type);
}
}  // namespace

// A purchase changes the finance and the inventory (and an upgrade the catalogue car's technical level) in
// memory first and saves both keys in one transaction. When the transaction does not reach the
// disk, everything goes back to how it was and the purchase is refused, so the garage never
// shows a car or an upgrade that the next start would not find. The finance labels hear of a
// purchase only once it stands.
struct GameManager::PurchaseUndo {
    // These are full copies, so later changes to the live records do not reach them. They have to
    // be taken before the first change.
    UserFinance finance;
    VehicleInventory inventory;
    std::string upgradedVehicleId;  // the catalogue car whose technical level the purchase changes, empty: none
    // Stays at -1 when no upgrade is involved or the car is not owned; FinishPurchase then falls
    // back to the default specs.
    int heldUpgradeInd = -1;
};

// Call this before altering the finance or the inventory, since it copies both as they stand. An
// empty id means the purchase leaves the technical level alone, as with a new car or a paint
// style.
GameManager::PurchaseUndo GameManager::BeginPurchase(const std::string& upgradedVehicleId) const {
    PurchaseUndo undo{finance, vehicleInventory, upgradedVehicleId, -1};
    if (const UserVehicle* owned = upgradedVehicleId.empty() ? nullptr : GetUserVehicleById(upgradedVehicleId))
        undo.heldUpgradeInd = owned->lastUpgradeInd;
    return undo;
}

// The last step of each purchase, once both records have been changed and handed to the save. The
// finance delegate is raised only on success, so after a failure the labels still show the balance
// that has just been restored.
bool GameManager::FinishPurchase(SaveTransaction& change, const PurchaseUndo& undo, PriceType priceType) {
    if (CommitProfileChange(change)) {
        RaiseFinanceChanged(priceType);
        return true;
    }
    finance = undo.finance;
    // This replaces the whole inventory, so pointers to owned cars taken before a failed purchase
    // must be looked up again.
    vehicleInventory = undo.inventory;
    if (!undo.upgradedVehicleId.empty() && vehicleDB()) {
        auto it = vehicleDB()->vehiclesById.find(undo.upgradedVehicleId);
        if (it != vehicleDB()->vehiclesById.end()) {
            // The specs are rebuilt from the index held before: a car that was at index 2 and
            // failed to reach 3 gets the specs of 2 again. Without a held index the catalogue
            // defaults are copied back.
            if (undo.heldUpgradeInd >= 0) vehicleDB()->UpdateSpecs(undo.upgradedVehicleId, undo.heldUpgradeInd);
            else it->second->currentSpec.Clone(it->second->defaultSpecs);
        }
    }
    return false;
}

bool GameManager::CommitProfileChange(SaveTransaction& change) {
    // The store's log names the file and the reason; the player hears of it once.
    const SaveResult result = change.Commit();
    if (result.ok()) return true;
    WarnSaveFailed(result);
    return false;
}

// This route has no undo: the balance is changed, saved and announced whatever the outcome of the
// save. A type that is neither currency changes nothing but is still saved and announced.
void GameManager::UpdateMoney(int amount, PriceType type, Operation operation) {
    ApplyMoney(finance, amount, type, operation);
    SaveLocalFinance();
    RaiseFinanceChanged(type);
}

// The result points into the inventory, so it should not be kept across a change to the list of
// cars.
const UserVehicle* GameManager::GetUserVehicleById(const std::string& vehicleId) const {
    for (const auto& v : vehicleInventory.vehicles)
        if (v.vehicleId == vehicleId) return &v;
    return nullptr;
}

UserVehicle* GameManager::GetUserVehicleById(const std::string& vehicleId) {
    for (auto& v : vehicleInventory.vehicles)
        if (v.vehicleId == vehicleId) return &v;
    return nullptr;
}

const UserVehicle* GameManager::GetUserCurrentVehicle() const {
    return GetUserVehicleById(vehicleInventory.currentVehicleId);
}

// Each miss writes a log line, so code that expects unknown ids is better off searching the map
// itself, as SetVehicleIcon does.
const Vehicle* GameManager::GetVehicleById(const std::string& vehicleId) const {
    if (VehicleDB* db = vehicleDB()) {
        auto it = db->vehiclesById.find(vehicleId);
        if (it != db->vehiclesById.end()) return it->second;
    }
    Custom::DebugLog("Şu araba veritabanında bulunamadı: " + vehicleId, Custom::DebugType::None);
    return nullptr;
}

const Vehicle* GameManager::GetUserCurrentVehicleDetails() const {
    return GetVehicleById(vehicleInventory.currentVehicleId);
}

int GameManager::GetUserVehicleLastUpgradeInd(const std::string& vehicleId) const {
    const UserVehicle* v = GetUserVehicleById(vehicleId);
    // The value -1 tells a car that is not owned from one held at index 0.
    return v ? v->lastUpgradeInd : -1;
}

int GameManager::GetUserVehicleLastUpgradeLevel(const std::string& vehicleId) const {
    const UserVehicle* v = GetUserVehicleById(vehicleId);
    return v ? v->currentLevel : 0;
}

bool GameManager::HasVehicleSticker(const std::string& vehicleId, const std::string& id) const {
    const UserVehicle* v = GetUserVehicleById(vehicleId);
    return v && std::find(v->stickers.begin(), v->stickers.end(), id) != v->stickers.end();
}

bool GameManager::HasVehicleStyle(const std::string& vehicleId, const std::string& id) const {
    // Paint styles and stickers share one list of ids in the owned record, so one check answers
    // for both.
    return HasVehicleSticker(vehicleId, id);
}

std::string GameManager::FindFreeVehicleColor(const std::string& vehicleId) const {
    const Vehicle* v = GetVehicleById(vehicleId);
    if (!v || v->colors.empty()) return {};
    for (const VehicleColor& c : v->colors)
        if (c.price == 0) return c.id;
    return v->colors.front().id;
}

const Vehicle* GameManager::GetVehicleByInd(int index) const {
    VehicleDB* db = vehicleDB();
    if (!db || db->vehicleList.empty()) return nullptr;
    // The sign is tested before the cast, because a negative index would turn into a huge unsigned
    // number. In a catalogue of 10 cars, index 9 gives the last one, while 10 and -1 both give the
    // first.
    if (index >= 0 && static_cast<size_t>(index) < db->vehicleList.size()) return db->vehicleList[static_cast<size_t>(index)];
    return db->vehicleList.front();
}

int GameManager::VehicleCount() const { return vehicleDB() ? static_cast<int>(vehicleDB()->vehicleList.size()) : 0; }

const Vehicle* GameManager::GetDefaultVehicle() const { return GetVehicleById(defaultVehicle()); }

void GameManager::SetVehicleIcon(const std::string& vehicle_id, Sprite* sprite) const {
    if (!sprite) return;
    const Vehicle* v = nullptr;
    if (VehicleDB* db = vehicleDB()) {
        auto it = db->vehiclesById.find(vehicle_id);
        if (it != db->vehiclesById.end()) v = it->second;
    }
    if (!v) {
        Custom::DebugLog("ARKADAŞIN ARABASI EKLİ DEĞİL, ICONU İŞARETLENEMEDİ", Custom::DebugType::None);
        v = GetDefaultVehicle();
        // If the default car is missing too, the sprite keeps the picture it had.
        if (!v) return;
    }
    // The sprite name is looked up in an atlas, so the matching atlas is set first. When none
    // matches, the sprite keeps its current atlas and only the name changes.
    for (const auto& atlas : Atlases()) {
        if (atlas && atlas->name == v->menuAtlas) {
            sprite->setAtlas(atlas);
            break;
        }
    }
    sprite->setSpriteName(v->menuSpriteName);
}

Track* GameManager::FindTrackByName(const std::string& sceneName) const {
    if (!trackDB()) return nullptr;
    auto it = TracksByName().find(sceneName);
    return it == TracksByName().end() ? nullptr : it->second;
}

// The checks run before any record is touched, so a refusal needs no undo. Only the refusal for
// lack of funds is reported to analytics; the others return silently.
bool GameManager::UnlockVehicle(const Vehicle* car) {
    // Only a catalogue car the player does not own yet can be bought, and only with a currency.
    if (!car || !GetVehicleById(car->vehicleId) || HasVehicle(car->vehicleId)) return false;
    const int* balance = BalanceOf(finance, car->priceType);
    // Taken before the price is deducted, because the report after a successful purchase needs the
    // earlier balance.
    const int moneyBefore = finance.money;
    if (!balance || *balance < car->price) {
        // The report carries the money balance, also for a gold price.
        ReportToAnalytics([&](Analytics& a) { a.ArabaUnlock(car->vehicleId, false, moneyBefore - car->price); });
        return false;
    }

    const PurchaseUndo undo = BeginPurchase({});
    // The transaction is opened before the two save calls so that both records are written
    // together: the money must not be gone on disk without the car, nor the car there without the
    // payment.
    SaveTransaction change(SaveStore::Main());
    ApplyMoney(finance, car->price, car->priceType, Operation::Sub);
    SaveLocalFinance();
    // Only the inventory gains the car; the current vehicle is set elsewhere, through
    // SelectVehicle for example.
    AddVehicleToInventory(car);
    SaveLocalVehicleInventory();
    const bool bought = FinishPurchase(change, undo, car->priceType);
    if (bought) ReportToAnalytics([&](Analytics& a) { a.ArabaUnlock(car->vehicleId, true, moneyBefore); });
    return bought;
}

bool GameManager::UpgradeVehicle(const std::string& vehicleId, int lastUpgradeInd, int price, PriceType priceType) {
    if (!GetUserVehicleById(vehicleId)) return false;
    const int* balance = BalanceOf(finance, priceType);
    // A type that is neither currency counts as a balance of 0, so any price above 0 is refused.
    const int available = balance ? *balance : 0;
    if (available < price) {
        // The report carries the shortfall in the price's own currency: 150 available against 400
        // gives -250.
        ReportToAnalytics([&](Analytics& a) { a.ArabaUgrade(vehicleId, false, available - price); });
        return false;
    }

    const PurchaseUndo undo = BeginPurchase(vehicleId);
    SaveTransaction change(SaveStore::Main());
    // This changes and saves the inventory and updates the catalogue specs. It must come after the
    // snapshot, which holds the old index, and inside the transaction, so that the upgrade and its
    // payment are saved together.
    UpgradeVehiclePromo(vehicleId, lastUpgradeInd);
    ApplyMoney(finance, price, priceType, Operation::Sub);
    SaveLocalFinance();
    return FinishPurchase(change, undo, priceType);
}

// Applies an upgrade without payment, both for a gift and as a step of UpgradeVehicle. The index
// is set to the given value while the level grows by one per call, so calling it twice with the
// same index still raises the level twice.
void GameManager::UpgradeVehiclePromo(const std::string& vehicleId, int lastUpgradeInd) {
    UserVehicle* owned = GetUserVehicleById(vehicleId);
    if (!owned) return;
    owned->lastUpgradeInd = lastUpgradeInd;
    owned->currentLevel += 1;
    SaveLocalVehicleInventory();
    // The specs are updated on the catalogue entry and not in the player's record, which is why a
    // failed purchase has to reset them separately.
    if (vehicleDB()) vehicleDB()->UpdateSpecs(vehicleId, lastUpgradeInd);
}

void GameManager::UnlockPromoVehicle(const Vehicle* car) {
    if (!car) return;
    // A given car becomes the current one at once, unlike a bought one.
    vehicleInventory.currentVehicleId = car->vehicleId;
    AddVehicleToInventory(car);
    SaveLocalVehicleInventory();
}

void GameManager::UnlockBonusVehicle(const Vehicle* car) {
    UnlockPromoVehicle(car);
    // A daily-reward car outside a licence has no licence to report.
    if (car && currentLicense()) {
        const std::string licenseName = currentLicense()->licenseName;
        ReportToAnalytics([&](Analytics& a) { a.LisansArabaAldi(licenseName, car->vehicleId); });
    }
}

void GameManager::SelectVehicle(const std::string& vehicleId, const std::string& styleId) {
    // A car that is not owned is ignored, so the current vehicle cannot be moved to it from here.
    UserVehicle* owned = GetUserVehicleById(vehicleId);
    if (!owned) return;
    owned->currentStyleId = styleId;
    vehicleInventory.currentVehicleId = vehicleId;
    SaveLocalVehicleInventory();
}

// Changes the style of the given car without making it current, and does not check that the style
// is owned; BuyVehiclePaintStyle adds it to the list first.
void GameManager::SetVehiclePaintStyle(const std::string& vehicleId, const std::string& styleId) {
    UserVehicle* owned = GetUserVehicleById(vehicleId);
    if (!owned) return;
    owned->currentStyleId = styleId;
    SaveLocalVehicleInventory();
}

bool GameManager::BuyVehiclePaintStyle(const std::string& styleId, int price, PriceType priceType,
                                       const std::string& vehicleId) {
    if (!finance.HasAmount(priceType, price) || !GetUserVehicleById(vehicleId)) return false;

    const PurchaseUndo undo = BeginPurchase({});
    SaveTransaction change(SaveStore::Main());
    // The check at the top has already found this car, so the pointer is not null here. It is
    // fetched as a writable record because the style list is about to change.
    UserVehicle* owned = GetUserVehicleById(vehicleId);
    // A style already in the list is not added again, so its id does not pile up in the saved
    // record.
    if (std::find(owned->stickers.begin(), owned->stickers.end(), styleId) == owned->stickers.end())
        owned->stickers.push_back(styleId);
    ApplyMoney(finance, price, priceType, Operation::Sub);
    SaveLocalFinance();
    SetVehiclePaintStyle(vehicleId, styleId);
    return FinishPurchase(change, undo, priceType);
}

std::string GameManager::GetCareerProgress() const {
    if (!careerDB()) return {};
    long total = 0;
    // Null seasons are skipped in the total, which counts events over all seasons and not seasons
    // themselves.
    for (const Season* s : Seasons())
        if (s) total += static_cast<long>(s->careerEvents.size());
    long done = 0;
    for (const UserEvent& e : userEvents) done += static_cast<long>(e.events.size());
    // A catalogue without events has no progress to show.
    if (total == 0) return {};
    // Integer division rounds down: 7 of 40 events give 17 and the text \"%17\", while 1 of 150
    // gives 0 and so an empty text.
    const long percent = done * 100 / total;
    if (percent == 0) return {};
    // The cap covers a profile that records more events than the catalogue now holds: 42 of 40
    // would be 105 and shows as \"%100\".
    return "%" + std::to_string(std::min(percent, 100L));
}

Season* GameManager::GetPrevSeason(const Season* s) const {
    if (!s || !careerDB()) return nullptr;
    const std::vector<Season*>& seasons = Seasons();
    // Seasons are matched by id and not by address, so a copy works as well. The first season has
    // no predecessor and gives null, as does an unknown id; the entry before a match may itself be
    // null.
    for (size_t i = 0; i < seasons.size(); ++i)
        if (seasons[i] && seasons[i]->id == s->id) return i == 0 ? nullptr : seasons[i - 1];
    return nullptr;
}

void GameManager::CompleteCurrentEvent() {
    if (!careerDB()) return;
    Season* season = careerDB()->FindSeason(currentSeasonId());
    if (!season || season->GetCompleted()) return;
    CareerEvent* event = season->FindEvent(currentEventId());
    // The event is recorded under the current ids, and only when the catalogue knows it and it is
    // still open, so repeating a finished event adds nothing.
    if (event && !event->completed) CompleteEvent(currentSeasonId(), currentEventId());
}

bool GameManager::HasAnyLicense() const {
    // Only the first licence of the catalogue is judged here; completing it is what counts as
    // having a licence.
    if (userLicenses.empty() || !licenseDB() || licenses().empty() || !licenses().front()) return false;
    auto it = userLicenses.find(licenses().front()->vehicleClass);
    return it != userLicenses.end() && it->second.completed;
}

License* GameManager::GetPrevLicense(const License* l) const {
    if (!l || !licenseDB()) return nullptr;
    const std::vector<License*>& list = licenses();
    // The vehicle class identifies a licence here, so classes must be unique in the list: with a
    // repeated class the first match decides.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->vehicleClass == l->vehicleClass) return i == 0 ? nullptr : list[i - 1];
    return nullptr;
}

int GameManager::WaitingLCoursesCount() const {
    if (!licenseDB() || licenses().empty()) return 0;
    // A player without any licence record has the whole first licence ahead, so all its courses
    // count as waiting.
    if (userLicenses.empty()) return licenses().front() ? static_cast<int>(licenses().front()->courses.size()) : 0;
    for (const License* l : licenses()) {
        if (!l) continue;
        auto it = userLicenses.find(l->vehicleClass);
        if (it != userLicenses.end())
            return static_cast<int>(l->courses.size()) - it->second.completedCourseCount();
    }
    return 0;
}

LicenseCourse* GameManager::FindNextCourse(License* m_license) const {
    if (!m_license) return nullptr;
    auto it = userLicenses.find(m_license->vehicleClass);
    // A licence not yet begun has no record and starts with its first course; one without courses
    // gives null.
    if (it == userLicenses.end()) return m_license->courses.empty() ? nullptr : &m_license->courses.front();
    if (it->second.completed) return nullptr;
    const UserLicenseCourse* last = it->second.GetLastCourse();
    // Course indexes count from 1 here. After a last course with index 3 the next is 4; without a
    // last course 0 + 1 gives 1, and the lower bound keeps an odd stored index from going below
    // that.
    const int next = std::max(1, (last ? last->index : 0) + 1);
    return m_license->GetCourseByInd(next);
}

bool GameManager::CompleteCurrentCourse(float m_score, CupType m_cup, bool m_wonCup) {
    License* license = currentLicense();
    LicenseCourse* course = currentLicenseCourse();
    // Outside a licence course there is nothing to record, and the caller gets the same false as
    // for a licence that is not yet complete.
    if (!license || !course) return false;
    return LicenseCoursePassed(license->vehicleClass, course->index, m_score, m_cup, m_wonCup);
}

bool GameManager::SetNextCourse() {
    LicenseCourse* course = FindNextCourse(currentLicense());
    // False means that no course follows, for instance because the licence is completed or none is
    // selected; the current course then stays as it was.
    if (!course) return false;
    SelectCourse(course);
    return true;
}
