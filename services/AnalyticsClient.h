#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/net/HttpForm.h"

/// The game's client for the web-analytics measurement protocol (version 1). Every hit is a form
/// POST to the endpoint's "/collect" path, sent by its own routine on the scene-independent
/// scheduler (one hit starts per frame, later ones wait their turn); replies are not read.
/// Consecutive failures are counted: more than five switch the analytics object's events off, a
/// success switches them on again. Main thread only.
class AnalyticsClient {
public:
    /// Longest custom dimension text, in characters.
    static constexpr size_t kDimensionLimit = 150;

    /// Fills the hit's default fields: the property id and application name given, the client id,
    /// screen and window size and system language from the device.
    AnalyticsClient(std::string _profileId, std::string _appname);
    ~AnalyticsClient();
    AnalyticsClient(const AnalyticsClient&) = delete;
    AnalyticsClient& operator=(const AnalyticsClient&) = delete;

    /// Sends an event hit (category, label, action, value).
    void TrackEvent(const std::string& _category, const std::string& _label, const std::string& _action, int _value);
    /// Sends a screen-view hit for the named screen.
    void TrackAppview(const std::string& _contentDescription);
    /// Sends a session start (true) or end (false).
    void TrackSession(bool _start);
    /// Sets a custom metric sent with the next hit only (replaces an earlier value of that number).
    void SetCustomMetric(int _metricId, int _value);
    /// Sets a custom dimension sent with the next hit only; a text over kDimensionLimit characters
    /// throws std::length_error ("dimension value too long, limit is 150 bytes") and stores nothing.
    void SetCustomDimension(int _dimensionId, const std::string& _value);

    /// Adds the fields every hit carries, then the pending metrics and dimensions, which it clears.
    void AddDefaultFields(HttpForm& form);
    /// Queues the hit; SendData(form) starts for it on the scene-independent scheduler, a few
    /// hits per frame. Without an endpoint, drops it.
    void MakeRequest(HttpForm form);
    /// Posts every queued hit at once (the game is quitting; their answers are not counted).
    void Flush();
    /// Routine: posts the form to m_collectURL(), waits for the answer and counts the outcome.
    Routine SendData(HttpForm form);

    /// The collection endpoint: the configured base address followed by "/collect"; empty when
    /// no usable endpoint is configured.
    static std::string m_collectURL();
    /// The client id for a device id: the id itself, or for an empty one "rnd." and a random
    /// number, made once and the same for the rest of the run.
    static std::string CustomerId(const std::string& deviceId);
    /// The application's version string (as the device reports it).
    static const std::string& m_version();

    const std::string& customerId() const { return m_customerId; }
    /// Hits that failed since the last success.
    int failures() const { return hatalar; }

private:
    // Routine: starts the queued hits, a few per frame, until the queue is empty.
    Routine StartWaiting();

    std::string m_appname;
    std::string m_profileId;
    std::string m_customerId;
    std::string m_screenResolution;
    std::string m_viewportSize;
    std::string m_userLanguage;
    std::map<int, int> m_customMetrics;
    std::map<int, std::string> m_customDimensions;
    int hatalar = 0;
    std::deque<HttpForm> waiting_;  // hits not started yet, oldest first
    bool pumping_ = false;          // StartWaiting runs
    // Tells a routine whose answer arrives after this client is gone to leave it alone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
