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
#include "race/GameManager.h"
#include "race/LevelManager.h"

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
    return "";
}

const char* CupName(const GameData& d) {
    if (!d.wonCup) return "none";
    switch (d.cup) {
    case CupType::Gold: return "gold";
    case CupType::Silver: return "silver";
    case CupType::Bronz: return "bronze";
    }
    return "none";
}

// A float as the double with the same shortest decimal text, so the file reads "69.467026".
double Shortest(float v) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::strtod(std::string(buf, end).c_str(), nullptr) : static_cast<double>(v);
}

// The run ends this long (game time) after the report, so the last frame shows the game over.
constexpr float kEndDelay = 5.0f;
}  // namespace

RaceReport::RaceReport(std::string path, std::string mode) : path_(std::move(path)), mode_(std::move(mode)) {}

RaceReport::~RaceReport() {
    if (!attached_) return;
    Delegates::OnLevelStateChanged.Unsubscribe(this);
    Delegates::OnFinanceChanged.Unsubscribe(this);
}

void RaceReport::Attach() {
    if (attached_) return;
    attached_ = true;
    lastMoney_ = Balance();
    Delegates::OnLevelStateChanged.Subscribe(this, [this](LevelState s) { OnLevelStateChanged(s); });
    Delegates::OnFinanceChanged.Subscribe(this, [this](PriceType t) { OnFinanceChanged(t); });
}

int RaceReport::Balance() const { return GameManager::Instance ? GameManager::Instance->finance.money : 0; }

void RaceReport::OnFinanceChanged(PriceType type) {
    if (type != PriceType::Money) return;
    // The last money change before game over is the race's payment.
    paymentSeen_ = true;
    paidBefore_ = lastMoney_;
    paidAfter_ = lastMoney_ = Balance();
}

void RaceReport::OnLevelStateChanged(LevelState state) {
    // A continue bought during the race is not the race's payment.
    if (state == LevelState::Started) paymentSeen_ = false;
    if (state != LevelState::GameOver || written_ || !error_.empty()) return;
    LevelManager* lm = LevelManager::Instance;
    GameManager* gm = GameManager::Instance;
    if (!lm || !lm->Data || !gm) return;
    const int before = paymentSeen_ ? paidBefore_ : Balance();
    const int after = paymentSeen_ ? paidAfter_ : Balance();
    const std::string text = Text(mode_, gm->levelTrackName(), lm->RacersNum(), *lm->Data, before, after);
    if (!WriteWhole(path_, text, error_)) {
        std::fprintf(stderr, "rally: cannot write %s: %s\n", path_.c_str(), error_.c_str());
        Engine::Get().RequestQuit();
        return;
    }
    written_ = true;
    Timing::CallDelayed(kEndDelay, [] { Engine::Get().RequestQuit(); });
}

std::string RaceReport::Text(const std::string& mode, const std::string& track, int racers, const GameData& d,
                             int moneyBefore, int moneyAfter) {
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
    j["moneyPaid"] = moneyAfter - moneyBefore;
    j["balanceBefore"] = moneyBefore;
    j["balanceAfter"] = moneyAfter;
    j["hiScore"] = d.isHiScore;
    return j.dump(2) + "\n";
}

namespace {
// Writes and closes one file; false with the reason on the first failure.
bool WriteFile(const std::string& path, const std::string& text, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    errno = 0;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
    int err = errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) error = std::strerror(err != 0 ? err : EIO);
    return ok;
}
}  // namespace

bool RaceReport::WriteWhole(const std::string& path, const std::string& text, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A device or pipe (/dev/stdout, a fifo) is written in place: renaming over it would replace it.
    if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) return WriteFile(path, text, error);
    const std::string tmp = path + ".tmp";
    if (!WriteFile(tmp, text, error)) {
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
