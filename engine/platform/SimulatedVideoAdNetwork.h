#pragma once
#include <map>
#include <string>

#include "engine/platform/CallLog.h"
#include "engine/platform/CallbackQueue.h"
#include "engine/platform/SimulatedAdScreen.h"
#include "engine/platform/VideoAdNetwork.h"
#include "engine/platform/VideoAdSettings.h"

/// The simulated video-only network. After Initialize and the script's start delay it reports
/// started; a placement that fills is ready `video.loadDelay` seconds later and again that long
/// after each show. Every call lands in `calls()`.
class SimulatedVideoAdNetwork final : public VideoAdNetwork {
public:
    SimulatedVideoAdNetwork();

    bool IsSupported() const override;
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsInitialized() const override;
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId, std::function<void(ShowResult)> onResult) override;

    /// The script; changes apply to calls made after them.
    VideoAdSettings& settings() { return settings_; }
    const CallLog& calls() const { return calls_; }
    CallLog& calls() { return calls_; }
    /// The video being shown (the overlay draws it; its button acts as the viewer).
    SimulatedAdScreen& screen() { return screen_; }
    const SimulatedAdScreen& screen() const { return screen_; }
    /// The name the overlay shows for this network.
    static constexpr const char* Name = "Video ad network";

private:
    bool Ready(const std::string& placementId) const;

    VideoAdSettings settings_;
    mutable CallLog calls_;
    CallbackQueue queue_;
    SimulatedAdScreen screen_;
    bool initializing_ = false;
    bool initialized_ = false;
    double startedAt_ = 0;
    std::map<std::string, double> readyAt_;  // next readiness after a show; absent: start + delay
};
