/*
 * Appends timed call records to a bounded list and answers queries by scanning it, so counts cover
 * only the calls still kept.
 */
#include "engine/platform/CallLog.h"

#include "engine/core/Engine.h"

void CallLog::Record(const std::string& operation, std::vector<std::string> args) {
    // Dropping the oldest 1000 of 10000 together means the remaining records are shifted once per
    // 1000 calls.
    if (calls_.size() >= Capacity) calls_.erase(calls_.begin(), calls_.begin() + Capacity / 10);
    calls_.push_back(CallRecord{operation, std::move(args), Engine::Get().clock().Now()});
}

std::vector<std::string> CallLog::operations() const {
    std::vector<std::string> out;
    out.reserve(calls_.size());
    for (const CallRecord& c : calls_) out.push_back(c.operation);
    return out;
}

int CallLog::Count(const std::string& operation) const {
    int n = 0;
    for (const CallRecord& c : calls_)
        if (c.operation == operation) ++n;
    return n;
}

const CallRecord* CallLog::Last(const std::string& operation) const {
    // The result points into calls_, so a later Record or Clear can invalidate it.
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
        if (it->operation == operation) return &*it;
    return nullptr;
}
