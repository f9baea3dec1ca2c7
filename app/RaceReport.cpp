/*
 * Gathers a race's result from game events and writes it once as JSON. Attach subscribes to
 * level-state and money changes; the handlers keep the balances around the latest payment and the
 * arena counters, while a frame hook samples the career field. Game over leads to Write, which
 * joins these with the manager's data in Text and hands the result to WriteWhole. Either written_
 * or a non-empty error_ closes the report, so later races leave the file alone.
 */
#include "app/RaceReport.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Timing.h"
#include "foundation/Delegates.h"
#include "foundation/GameData.h"
#include "foundation/License.h"
#include "foundation/LicenseCourse.h"
#include "foundation/LicenseCourseObj.h"
#include "foundation/Vehicle.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "race/LicenseManager.h"
#include "vehicles/ai/Ghost.h"
#include "vehicles/car/VehicleController.h"

namespace {
const char* MissionName(MissionType m) {
    switch (m) {
    case MissionType::Classic: return "Classic";
    case MissionType::TimeTrial: return "TimeTrial";
    case MissionType::Distance: return "Distance";
    case MissionType::Overtake: return "Overtake";
    case MissionType::Drift: return "Drift";
    case MissionType::Survival: return "Survival";
    }
    // Reached for a value that no case names; the report then carries an empty mission.
    return "";
}

const char* CupTypeName(CupType cup) {
    switch (cup) {
    case CupType::Gold: return "gold";
    case CupType::Silver: return "silver";
    case CupType::Bronz: return "bronze";
    }
    return "none";
}

// The cup field counts only together with wonCup, so a value left in it without a win reads as
// "none".
const char* CupName(const GameData& d) { return d.wonCup ? CupTypeName(d.cup) : "none"; }

const char* LicenseMissionName(LicenseMissionType m) {
    switch (m) {
    case LicenseMissionType::Drive: return "Drive";
    case LicenseMissionType::Brake: return "Brake";
    case LicenseMissionType::Apex: return "Apex";
    case LicenseMissionType::Distance: return "Distance";
    case LicenseMissionType::Race: return "Race";
    }
    return "";
}

// A float as the double with the same shortest decimal text, so the file reads "69.467026".
double Shortest(float v) {
    char buf[32];
    // A plain cast would print the float's binary error: 0.1f would read 0.10000000149011612. The
    // shortest text "0.1" parsed as a double prints as 0.1 again. std::to_chars writes no
    // terminating zero, so the string is built from the two ends.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::strtod(std::string(buf, end).c_str(), nullptr) : static_cast<double>(v);
}

// The run ends this long (game time) after the report, so the last frame shows the game over.
constexpr float kEndDelay = 5.0f;
}  // namespace

RaceReport::RaceReport(std::string path, std::string mode) : path_(std::move(path)), mode_(std::move(mode)) {}

RaceReport::~RaceReport() {
    if (!attached_) return;
    // The sampling hook exists in career mode only; -1 means that none was added.
    if (sampleHook_ >= 0) Engine::Get().RemoveHook(sampleHook_);
    Delegates::OnLevelStateChanged.Unsubscribe(this);
    Delegates::OnFinanceChanged.Unsubscribe(this);
}

void RaceReport::Attach() {
    // A second call must not subscribe again or overwrite the hook's id, which the destructor
    // needs to remove it.
    if (attached_) return;
    attached_ = true;
    // Taken before subscribing, so the first money change has a balance to be compared with.
    lastMoney_ = Balance();
    Delegates::OnLevelStateChanged.Subscribe(this, [this](LevelState s) { OnLevelStateChanged(s); });
    Delegates::OnFinanceChanged.Subscribe(this, [this](PriceType t) { OnFinanceChanged(t); });
    if (mode_ == "career") sampleHook_ = Engine::Get().AddHook(EnginePhase::EndOfFrame, [this] { SampleField(); });
}

void RaceReport::SampleField() {
    LevelManager* lm = LevelManager::Instance;
    // Each racing frame replaces the sample. Once the state leaves Started this returns early, and
    // field_ keeps the last racing frame for the report.
    if (!lm || lm->levelState != LevelState::Started || written_) return;
    VehicleController* car = lm->Car();
    if (!car) return;
    // The player first, then the opponents in grid order, each with the rank the race gave.
    field_.clear();
    routeLength_ = car->wpTracker.PathLength;
    field_.push_back({"player", car->Rank, car->ProgressDistance()});
    // The number comes from the grid slot, so a missing opponent leaves a gap instead of renaming
    // the rest: with the second slot empty the names are opponent1 and opponent3.
    for (size_t i = 0; i < lm->ais.size(); ++i)
        if (const Ghost* ai = lm->ais[i] ? lm->ais[i]->aiController.get() : nullptr)
            field_.push_back({"opponent" + std::to_string(i + 1), ai->Rank, ai->ProgressDistance()});
}

int RaceReport::Balance() const { return GameManager::Instance ? GameManager::Instance->finance.money : 0; }

void RaceReport::OnFinanceChanged(PriceType type) {
    // Other price types leave the money balance out of the report's concern.
    if (type != PriceType::Money) return;
    // The last money change before game over is the race's payment.
    paymentSeen_ = true;
    // The old balance has to be saved before lastMoney_ is replaced. Changes from 500 to 800 and
    // then to 900 leave 800 and 900 here, so only the latest change is kept.
    paidBefore_ = lastMoney_;
    paidAfter_ = lastMoney_ = Balance();
}

void RaceReport::OnLevelStateChanged(LevelState state) {
    // A continue bought during the race is not the race's payment.
    if (state == LevelState::Started) paymentSeen_ = false;
    // An arena time-out followed by the start lights again is a continue.
    if (state == LevelState::Timeout) {
        ++timeouts_;
        timedOut_ = true;
    } else if (state == LevelState::Initialize && timedOut_) {
        // Clearing the flag with the count makes one time-out worth at most one continue. An
        // Initialize without a time-out before it, as at a first start, does not count.
        ++continues_;
        timedOut_ = false;
    } else if (state == LevelState::Started) {
        timedOut_ = false;
    }
    // A pending report keeps a second game over from scheduling another write, and an earlier
    // error keeps a failed write from being tried again.
    if (state != LevelState::GameOver || written_ || pending_ || !error_.empty()) return;
    if (mode_ != "licence") {
        Write();
        return;
    }
    // A course's result (time, cup, money, progress) is settled just after its game over.
    pending_ = true;
    Timing::CallDelayedRealtime(0.0f, [this] { Write(); });
}

void RaceReport::Write() {
    // Cleared before the early returns, so a licence report that found no level data can be
    // scheduled again by a later game over.
    pending_ = false;
    if (written_ || !error_.empty()) return;
    LevelManager* lm = LevelManager::Instance;
    GameManager* gm = GameManager::Instance;
    // Neither written_ nor error_ is set here, so the report stays open for a later game over.
    if (!lm || !lm->Data || !gm) return;
    // Without a payment both values are the present balance, and the report shows 0 as paid.
    const int before = paymentSeen_ ? paidBefore_ : Balance();
    const int after = paymentSeen_ ? paidAfter_ : Balance();
    const std::string text =
        Text(mode_, gm->levelTrackName(), lm->RacersNum(), *lm->Data, before, after, ModeDetails());
    // A failure fills error_, which closes the report and also tells the app that an output
    // failed. The run is asked to quit without the usual delay.
    if (!WriteWhole(path_, text, error_)) {
        std::fprintf(stderr, "rally: cannot write %s: %s\n", path_.c_str(), error_.c_str());
        Engine::Get().RequestQuit();
        return;
    }
    written_ = true;
    if (endsRun) Timing::CallDelayed(kEndDelay, [] { Engine::Get().RequestQuit(); });
}

std::string RaceReport::Text(const std::string& mode, const std::string& track, int racers, const GameData& d,
                             int moneyBefore, int moneyAfter, const nlohmann::ordered_json& details) {
    nlohmann::ordered_json j;
    j["mode"] = mode;
    j["track"] = track;
    j["mission"] = MissionName(d.missionType);
    j["completed"] = d.completed;
    j["cup"] = CupName(d);
    j["rank"] = d.rank;
    j["racers"] = racers;
    j["lapTime"] = Shortest(d.gameTime);
    j["countdownLeft"] = Shortest(d.countDownTimer);
    j["totalDrift"] = Shortest(d.totalDrift);
    j["checkpoints"] = d.totalCheckpoints;
    j["checkpointMoney"] = d.checkpointMoney;
    j["driftMoney"] = d.driftMoney;
    j["cupMoney"] = d.cupMoney;
    j["money"] = d.money;
    // Taken from the balances and not from the result record: 500 before and 800 after give 300,
    // whatever the record's own money fields say.
    j["moneyPaid"] = moneyAfter - moneyBefore;
    j["balanceBefore"] = moneyBefore;
    j["balanceAfter"] = moneyAfter;
    j["hiScore"] = d.isHiScore;
    // Merged last, so the mode's members follow the common ones. A detail with the name of a
    // common member would replace its value in the same place.
    for (const auto& [key, value] : details.items()) j[key] = value;
    return j.dump(2) + "\n";
}

nlohmann::ordered_json RaceReport::ModeDetails() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    LevelManager* lm = LevelManager::Instance;
    GameManager* gm = GameManager::Instance;
    // Without a level or game manager the details are an empty object, which adds nothing to the
    // report.
    if (!lm || !gm) return out;
    const Vehicle* vehicle = lm->VehicleData();
    out["vehicle"] = vehicle ? vehicle->vehicleId : "";
    if (mode_ == "career") {
        nlohmann::ordered_json career;
        career["season"] = gm->currentSeasonId();
        career["event"] = gm->currentEventId();
        // As the last frame of racing left them.
        career["routeLength"] = Shortest(routeLength_);
        nlohmann::ordered_json field = nlohmann::ordered_json::array();
        // Keeps the order of the sample: the player, then the opponents by grid slot.
        for (const RacerSample& r : field_)
            field.push_back({{"racer", r.racer}, {"rank", r.rank}, {"progress", Shortest(r.progress)}});
        career["racers"] = field;
        out["career"] = career;
    } else if (mode_ == "arena") {
        out["arena"] = {{"timeouts", timeouts_}, {"continues", continues_}};
    } else if (mode_ == "licence") {
        nlohmann::ordered_json licence;
        const License* license = gm->currentLicense();
        const LicenseCourse* course = gm->currentLicenseCourse();
        licence["licence"] = license ? license->id : "";
        // Stays 0 when no course is current or when the current one is not in the licence's list.
        licence["course"] = 0;
        // The course is recognised by its address, so it must point into this licence's own list.
        // The number is 1-based, as in a --play request.
        if (license && course)
            for (size_t i = 0; i < license->courses.size(); ++i)
                if (&license->courses[i] == course) licence["course"] = static_cast<int>(i) + 1;
        licence["courseMission"] = course ? LicenseMissionName(course->missionType) : "";
        // The result comes from the course object in the scene. Without one the report falls back
        // to a score of 0, no cup, and false for completed and crashed.
        const LicenseCourseObj* obj = lm->licenseManager ? lm->licenseManager->currentCourseObj.get() : nullptr;
        licence["score"] = Shortest(obj ? obj->score : 0.0f);
        licence["cup"] = obj && obj->wonCup ? CupTypeName(obj->cup) : "none";
        licence["completed"] = obj && obj->completed;
        licence["crashed"] = obj && obj->crashed;
        licence["licenceCompleted"] = license && license->completed;
        out["licence"] = licence;
    }
    return out;
}

namespace {
// Writes and closes one file; false with the reason on the first failure.
bool WriteFile(const std::string& path, const std::string& text, std::string& error) {
    // Binary mode writes the text byte for byte, without newline translation.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    errno = 0;
    // The explicit flush brings out errors of buffered data while the error number can still be
    // read, before the close.
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
    // Saved now because fclose may change errno.
    int err = errno;
    // fclose stands first in the condition so that it runs even after a failed write. Its own
    // error is used only when the earlier steps succeeded.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    // A short write may leave errno at 0; EIO then gives the caller a reason that is not empty.
    if (!ok) error = std::strerror(err != 0 ? err : EIO);
    return ok;
}
}  // namespace

bool RaceReport::WriteWhole(const std::string& path, const std::string& text, std::string& error) {
    namespace fs = std::filesystem;
    // The overloads that take an error code report failures through it and do not throw.
    std::error_code ec;
    // A device or pipe (/dev/stdout, a fifo) is written in place: renaming over it would replace it.
    if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) return WriteFile(path, text, error);
    // The temporary file sits beside the target, so the rename stays within one directory. Until
    // that rename the previous report remains in place.
    const std::string tmp = path + ".tmp";
    if (!WriteFile(tmp, text, error)) {
        // A partly written temporary file is removed; the target has not been touched at this
        // point.
        std::remove(tmp.c_str());
        return false;
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        error = ec.message();
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}
