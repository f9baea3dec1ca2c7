/*
 * Hands out cached wait objects keyed by duration and offers a wait on unscaled time.
 */
#include "foundation/Yielders.h"

#include "engine/core/Time.h"

std::unordered_map<float, WaitForSeconds>& Yielders::TimeInterval() {
    static std::unordered_map<float, WaitForSeconds> map = [] {
        std::unordered_map<float, WaitForSeconds> m;
        m.reserve(100);
        return m;
    }();
    return map;
}

const WaitForSeconds* Yielders::Get(float seconds) {
    auto& m = TimeInterval();
    auto it = m.find(seconds);
    // Keys match by exact float value. An unordered_map keeps its elements in place when it
    // rehashes and nothing here erases them, so returned pointers stay valid.
    if (it == m.end()) it = m.emplace(seconds, WaitForSeconds{seconds}).first;
    return &it->second;
}

size_t Yielders::cachedCount() { return TimeInterval().size(); }

Routine Yielders::WaitForRealSeconds(float time) {
    const float start = Time::unscaledTime();
    while (Time::unscaledTime() < start + time) co_await NextFrame{};
}
