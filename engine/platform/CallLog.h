#pragma once
#include <string>
#include <vector>

#include "engine/platform/CallRecord.h"

/// The calls made into one simulated service, in order, for tests to inspect. Only the newest
/// `Capacity` calls are kept, so a long run that polls a service each frame stays bounded.
class CallLog {
public:
    static constexpr size_t Capacity = 10000;

    /// Appends a call stamped with the engine's current real time.
    void Record(const std::string& operation, std::vector<std::string> args = {});
    const std::vector<CallRecord>& all() const { return calls_; }
    /// The operation names in call order.
    std::vector<std::string> operations() const;
    /// How many calls of `operation` were made.
    int Count(const std::string& operation) const;
    /// The latest call of `operation`, or null when there was none.
    const CallRecord* Last(const std::string& operation) const;
    void Clear() { calls_.clear(); }

private:
    std::vector<CallRecord> calls_;
};
