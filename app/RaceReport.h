#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/LevelState.h"
#include "foundation/PriceType.h"

class GameData;

/// The result file of a `--play` race (or of the first race started from the menus): at the race's first game over it writes one JSON object
/// (the result record, the money parts, the balance before and after the race's payment, and
/// the mode's own section: the career field, the arena's continues, the licence course's result),
/// whole or not at all, and then asks the run to end five seconds of game time later.
class RaceReport {
public:
    RaceReport(std::string path, std::string mode);
    ~RaceReport();
    RaceReport(const RaceReport&) = delete;
    RaceReport& operator=(const RaceReport&) = delete;

    /// Starts listening to the race; the balance seen now is the one before any payment.
    void Attach();
    /// The run ends five seconds after the report is written (a --play run); a run through the
    /// menus goes on.
    bool endsRun = true;

    bool written() const { return written_; }
    /// Why the file could not be written; empty while nothing failed.
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

    /// The report's text for a closed race (one JSON object, members in a fixed order; the
    /// members of `details` follow the common ones).
    static std::string Text(const std::string& mode, const std::string& track, int racers, const GameData& data,
                            int moneyBefore, int moneyAfter,
                            const nlohmann::ordered_json& details = nlohmann::ordered_json::object());
    /// The mode's section of the report: the car driven ("vehicle"), then from the running race
    /// "career" (season, event, each racer's rank and route progress), "arena" (time-outs and
    /// continues) or "licence" (the course and its result).
    nlohmann::ordered_json ModeDetails() const;
    /// Writes text to path through a temporary file and a rename; false with error set on failure.
    static bool WriteWhole(const std::string& path, const std::string& text, std::string& error);

private:
    void OnLevelStateChanged(LevelState state);
    /// Writes the report of the race that reached game over, then schedules the end of the run.
    void Write();
    void OnFinanceChanged(PriceType type);
    int Balance() const;

    std::string path_, mode_, error_;
    bool attached_ = false, written_ = false;
    int lastMoney_ = 0;      // the money balance after the last change seen
    bool paymentSeen_ = false;  // a money change since the race (re)started
    int paidBefore_ = 0, paidAfter_ = 0;
    /// Keeps the career field's ranks and route progress while the race runs: the cars stop
    /// counting their progress when the race ends.
    void SampleField();
    struct RacerSample {
        std::string racer;
        int rank = 0;
        float progress = 0;
    };
    std::vector<RacerSample> field_;
    float routeLength_ = 0;
    int sampleHook_ = -1;
    bool pending_ = false;       // a licence report waits for the course's result
    bool timedOut_ = false;      // the arena ran out of time since the last start
    int timeouts_ = 0, continues_ = 0;
};
