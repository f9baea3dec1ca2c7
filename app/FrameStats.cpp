/*
 * Times frames between two engine hooks and reduces the list to summary figures written as JSON.
 * The input-poll hook stamps the start and raises a flag; the end-of-frame hook appends the
 * elapsed milliseconds and lowers it, so a frame without a stamp adds nothing. Both hooks capture
 * this object, so Stop has to run before it goes away.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <numeric>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

void FrameStats::Start() {
    Engine& engine = Engine::Get();
    startHook_ = engine.AddHook(EnginePhase::PollInput, [this] {
        begin_ = std::chrono::steady_clock::now();
        inFrame_ = true;
    }, INT_MIN);
    endHook_ = engine.AddHook(EnginePhase::EndOfFrame, [this] {
        if (!inFrame_) return;
        frames_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin_).count());
        inFrame_ = false;
    }, INT_MAX);
}

void FrameStats::Stop() {
    if (startHook_ >= 0) Engine::Get().RemoveHook(startHook_);
    if (endHook_ >= 0) Engine::Get().RemoveHook(endHook_);
    startHook_ = endHook_ = -1;
}

double FrameStats::Percentile(double fraction) const {
    if (frames_.empty()) return 0;
    std::vector<double> sorted = frames_;
    std::sort(sorted.begin(), sorted.end());
    // Adding 0.5 before the cast rounds to the nearest index: with 10 frames, 0.5 gives 4.5 + 0.5
    // = 5, the sixth smallest time.
    const size_t rank = static_cast<size_t>(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[rank];
}

bool FrameStats::Write(const std::string& path, std::string& error) const {
    nlohmann::ordered_json j;
    j["frames"] = frames_.size();
    j["mean_ms"] = frames_.empty() ? 0.0 : std::accumulate(frames_.begin(), frames_.end(), 0.0) / frames_.size();
    j["median_ms"] = Percentile(0.5);
    j["p99_ms"] = Percentile(0.99);
    j["max_ms"] = Percentile(1.0);
    // Cleared so that an old error number is not reported as the reason for this write.
    errno = 0;
    std::ofstream out(path);
    out << j.dump(2) << '\n';
    // Closing flushes the buffer, so a late write failure shows in the stream state tested next.
    out.close();
    if (!out) {
        error = errno != 0 ? std::strerror(errno) : "the write failed";
        return false;
    }
    return true;
}
