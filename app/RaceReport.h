#pragma once
#include <string>

#include "foundation/LevelState.h"
#include "foundation/PriceType.h"

class GameData;

/// The result file of a `--play` race: at the race's first game over it writes one JSON object
/// (the result record, the money parts, the balance before and after the race's payment), whole
/// or not at all, and then asks the run to end five seconds of game time later.
class RaceReport {
public:
    RaceReport(std::string path, std::string mode);
    ~RaceReport();
    RaceReport(const RaceReport&) = delete;
    RaceReport& operator=(const RaceReport&) = delete;

    /// Starts listening to the race; the balance seen now is the one before any payment.
    void Attach();

    bool written() const { return written_; }
    /// Why the file could not be written; empty while nothing failed.
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

    /// The report's text for a closed race (one JSON object, members in a fixed order).
    static std::string Text(const std::string& mode, const std::string& track, int racers, const GameData& data,
                            int moneyBefore, int moneyAfter);
    /// Writes text to path through a temporary file and a rename; false with error set on failure.
    static bool WriteWhole(const std::string& path, const std::string& text, std::string& error);

private:
    void OnLevelStateChanged(LevelState state);
    void OnFinanceChanged(PriceType type);
    int Balance() const;

    std::string path_, mode_, error_;
    bool attached_ = false, written_ = false;
    int lastMoney_ = 0;      // the money balance after the last change seen
    bool paymentSeen_ = false;  // a money change since the race (re)started
    int paidBefore_ = 0, paidAfter_ = 0;
};
