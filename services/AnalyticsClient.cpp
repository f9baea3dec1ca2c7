#include "services/AnalyticsClient.h"

#include <cstdint>
#include <random>
#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/core/Timing.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/platform/Device.h"
#include "services/Analytics.h"
#include "services/AnalyticsSettings.h"

namespace {

// Consecutive failed hits after which events are switched off (on the one after this many).
constexpr int kFailuresTolerated = 5;
// Hits that start in one frame. Starting a hit sets up its connection (and on https its TLS
// handshake) on the main thread, so a burst of events is spread over a few frames.
constexpr int kStartsPerFrame = 1;

std::string Size(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// Characters of a UTF-8 text: every byte that does not continue a sequence.
size_t CharacterCount(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

AnalyticsClient::AnalyticsClient(std::string _profileId, std::string _appname)
    : m_appname(std::move(_appname)),
      m_profileId(std::move(_profileId)),
      m_customerId(CustomerId(Device::deviceUniqueIdentifier())),
      m_screenResolution(Size(Device::screenWidth(), Device::screenHeight())),
      // The window's size; the screen's while the engine has reported no window size.
      m_viewportSize(Device::windowWidth() > 0 ? Size(Device::windowWidth(), Device::windowHeight())
                                               : Size(Device::screenWidth(), Device::screenHeight())),
      m_userLanguage(Device::systemLanguage()) {}

AnalyticsClient::~AnalyticsClient() = default;

std::string AnalyticsClient::CustomerId(const std::string& deviceId) {
    if (!deviceId.empty()) return deviceId;
    // Made once: the client id must not change during a run.
    static const std::string random = [] {
        const auto playMs = static_cast<uint64_t>(Time::realtimeSinceStartup() * 1000.0f);
        std::random_device fresh;
        std::uniform_int_distribution<uint64_t> draw(0, 1000000000ull);
        return "rnd." + std::to_string(playMs + draw(fresh));
    }();
    return random;
}

const std::string& AnalyticsClient::m_version() { return Device::version(); }

std::string AnalyticsClient::m_collectURL() {
    const std::string& base = AnalyticsSettings::Current().url;
    return base.empty() ? std::string() : base + "/collect";
}

void AnalyticsClient::SetCustomMetric(int _metricId, int _value) { m_customMetrics[_metricId] = _value; }

void AnalyticsClient::SetCustomDimension(int _dimensionId, const std::string& _value) {
    if (CharacterCount(_value) > kDimensionLimit) throw std::length_error("dimension value too long, limit is 150 bytes");
    m_customDimensions[_dimensionId] = _value;
}

void AnalyticsClient::AddDefaultFields(HttpForm& form) {
    form.AddField("v", "1");
    form.AddField("tid", m_profileId);
    form.AddField("an", m_appname);
    form.AddField("av", m_version());
    form.AddField("cid", m_customerId);
    form.AddField("sr", m_screenResolution);
    form.AddField("vp", m_viewportSize);
    form.AddField("ul", m_userLanguage);
    for (const auto& [id, value] : m_customMetrics) form.AddField("cm" + std::to_string(id), std::to_string(value));
    m_customMetrics.clear();
    for (const auto& [id, value] : m_customDimensions) form.AddField("cd" + std::to_string(id), value);
    m_customDimensions.clear();
}

void AnalyticsClient::TrackEvent(const std::string& _category, const std::string& _label, const std::string& _action,
                                 int _value) {
    HttpForm form;
    AddDefaultFields(form);
    form.AddField("t", "event");
    form.AddField("ec", _category);
    form.AddField("el", _label);
    form.AddField("ea", _action);
    form.AddField("ev", std::to_string(_value));
    MakeRequest(std::move(form));
}

void AnalyticsClient::TrackAppview(const std::string& _contentDescription) {
    HttpForm form;
    AddDefaultFields(form);
    form.AddField("t", "appview");
    form.AddField("cd", _contentDescription);
    MakeRequest(std::move(form));
}

void AnalyticsClient::TrackSession(bool _start) {
    HttpForm form;
    AddDefaultFields(form);
    // The protocol wants a hit type on every hit. A page view is the one view type that needs no
    // further field (a screen view would want a screen name), so the session control rides on it.
    form.AddField("t", "pageview");
    form.AddField("sc", _start ? "start" : "end");
    MakeRequest(std::move(form));
}

void AnalyticsClient::MakeRequest(HttpForm form) {
    // Without a usable endpoint the hit is dropped; the settings said so once in the log.
    if (m_collectURL().empty()) return;
    waiting_.push_back(std::move(form));
    if (!pumping_) Timing::RunCoroutine(StartWaiting());
}

Routine AnalyticsClient::StartWaiting() {
    const std::weak_ptr<bool> alive = alive_;
    pumping_ = true;
    // Each hit opens a connection on the main thread, so only a few start in one frame.
    while (!waiting_.empty()) {
        for (int i = 0; i < kStartsPerFrame && !waiting_.empty(); ++i) {
            Timing::RunCoroutine(SendData(std::move(waiting_.front())));
            waiting_.pop_front();
        }
        co_await NextFrame{};
        if (alive.expired()) co_return;
    }
    pumping_ = false;
}

void AnalyticsClient::Flush() {
    const std::string url = m_collectURL();
    if (url.empty()) return;
    // The answers are not awaited: the game is going away; the HTTP client's last wait at
    // shut-down lets the posts complete.
    for (HttpForm& form : waiting_) HttpClient::Main().PostForm(url, form);
    waiting_.clear();
}

Routine AnalyticsClient::SendData(HttpForm form) {
    const std::weak_ptr<bool> alive = alive_;
    std::shared_ptr<HttpRequest> request = HttpClient::Main().PostForm(m_collectURL(), form);
    co_await request;
    if (alive.expired()) co_return;
    if (request->ok()) {
        hatalar = 0;
        if (Analytics::Instance) Analytics::Instance->Active = true;
    } else {
        ++hatalar;
        if (hatalar > kFailuresTolerated && Analytics::Instance) Analytics::Instance->Active = false;
    }
}
