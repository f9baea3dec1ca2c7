/*
 * Formats numbers, times and text for display, and adds small helpers for logging, random strings
 * and the scene tree. The functions are static and keep no state between calls. Numbers with
 * thousands separators share Grouped, and letter case goes through Cased. GetChildren supplies the
 * list that ClearNodes destroys, and GetTimestamp supplies the digits that GetRandomStr shuffles.
 */
#include "foundation/Custom.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/net/Sha256.h"
#include "race/GameManager.h"

const std::string Custom::sifir = "0";
const std::string Custom::m = " M";

namespace {
// Whole number with "," between thousands (the invariant culture's "{0:N00}"), rounding half
// away from zero like that format does.
std::string Grouped(double v) {
    double r = std::round(v);
    bool neg = r < 0;
    // The sign is taken off before grouping so that it does not count as a digit: -1234 becomes
    // "-1,234".
    if (neg) r = -r;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", r);
    std::string digits = buf;
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        out += digits[static_cast<size_t>(i)];
        // Digits still to come after this one. For 1234567 that is 6 after the 1 and 3 after the
        // 4, which gives "1,234,567"; the test for left > 0 prevents a comma at the end.
        int left = n - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return neg && out != "0" ? "-" + out : out;
}

std::string Cased(std::string s, bool upper, bool lower) {
    // upper wins when both flags are set, and with neither the text stays as it is. Taking
    // unsigned char keeps toupper and tolower from receiving a negative value.
    if (upper) std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    else if (lower) std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string Lower(std::string s) { return Cased(std::move(s), false, true); }

void Replace(std::string& s, const std::string& from, const std::string& to) {
    // An empty search text matches at every position, so with an empty replacement the loop would
    // never advance.
    if (from.empty()) return;
    // Continues behind the inserted text, so a replacement that contains the searched text is not
    // replaced again.
    for (size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size()) s.replace(pos, from.size(), to);
}
}  // namespace

const char* Custom::DebugTypeName(DebugType t) {
    // Indexed by the enumerator's value, so the order must follow DebugType, and a new enumerator
    // needs its name here.
    static const char* names[] = {"Policy", "DailyRewards", "GameServices", "ServerSync", "Player", "DeleteFriend",
                                  "AddFriend", "GetChallenges", "DoChallenge", "ServerLogin", "DeleteChallenge", "None",
                                  "FB", "DownloadChallenge", "SendCallengedResult", "ADMOB", "VIDEOADS", "ADS",
                                  "Oyunlarimiz", "CHARTBOOST", "FirebaseInvite", "Nearby"};
    return names[static_cast<int>(t)];
}

void Custom::DebugLog(const std::string& str, DebugType debugType) {
    // The debug switch counts only once a GameManager exists; until then messages are logged.
    if (GameManager* gm = GameManager::Instance; gm && !gm->_debug()) return;
    if (debugType == DebugType::None) Log::Info("##### " + str + " #####");
    else Log::Info("##### " + std::string(DebugTypeName(debugType)) + " => " + str + " #####");
}

void Custom::LogError(const std::string& err) { Log::Error("##### " + err + " #####"); }

std::string Custom::ToCurrency(int64_t amount) { return amount <= 0 ? sifir : Grouped(static_cast<double>(amount)); }

std::string Custom::ToCurrency(double amount) {
    // Zero is decided on the unsigned whole number (half to even), but the text formats the
    // number itself, which rounds half away from zero: 0.5 shows "0", 2.5 shows "3".
    return ToUInt32(amount) == 0 ? sifir : Grouped(amount);
}

// ToInt32 rounds a half to the even number first, so 2.5 gives "2HIT", while ToDriftScore below
// gives "3 Hits" for the same value.
std::string Custom::ToHit(double hits) { return Grouped(ToInt32(hits)) + "HIT"; }

std::string Custom::ToDriftScore(float score) { return Grouped(score) + " Hits"; }

std::string Custom::ToPrecent(int percent) { return "%" + std::to_string(percent); }

std::string Custom::ToRank(float rank) {
    if (rank == 1.0f) return "1st";
    if (rank == 2.0f) return "2nd";
    if (rank == 3.0f) return "3rd";
    return ToString(static_cast<double>(rank)) + "th";
}

std::string Custom::ToString(const std::string& value, bool up, bool low) { return Cased(value, up, low); }

std::string Custom::ToString(double value, bool up, bool low) {
    char buf[64];
    if (std::isnan(value)) return "NaN";
    // Not a number and the infinities get fixed words, because printf has its own spelling for
    // them. They return before the casing step, so up and low do not change them.
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Seven significant digits hide the error of a float widened to double: 0.1f shows "0.1", and
    // 4.0 shows "4".
    std::snprintf(buf, sizeof buf, "%.7g", value);
    return Cased(buf, up, low);
}

std::string Custom::ToString(int64_t value, bool up, bool low) { return Cased(std::to_string(value), up, low); }

std::string Custom::ToString(bool value, bool up, bool low) { return Cased(value ? "True" : "False", up, low); }

// Rounds a half to the even number, so 2.5 gives 2 and 3.5 gives 4. The limits are tested before
// the cast because casting a double outside the integer's range is undefined.
int32_t Custom::ToInt32(double v) {
    if (std::isnan(v)) return 0;
    double r = std::nearbyint(v);
    if (r >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (r <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

// Returned in 64 bits because the upper limit 4294967295 does not fit a signed 32-bit integer.
// Negative values and NaN give 0.
int64_t Custom::ToUInt32(double v) {
    if (std::isnan(v)) return 0;
    double r = std::nearbyint(v);
    if (r <= 0) return 0;
    if (r >= 4294967295.0) return 4294967295LL;
    return static_cast<int64_t>(r);
}

std::string Custom::Implode(const std::vector<std::string>& array, const std::string& seperator) {
    std::string out;
    for (size_t i = 0; i < array.size(); ++i) {
        // The separator goes before each element but the first, so one element has none and an
        // empty list gives "".
        if (i) out += seperator;
        out += array[i];
    }
    return out;
}

std::string Custom::Time2String(float time) {
    // Written as a negation so that NaN gets the placeholder too, along with zero and negative
    // times.
    if (!(time > 0.0f)) return "-:--.---";
    // Rounded once to whole milliseconds and then split with integers, so the parts always agree.
    // 83.456 s is 83456 ms and shows "01:23.456"; 3661 s has an hour part and shows "01:01:01",
    // without milliseconds.
    int64_t ms = static_cast<int64_t>(std::llround(static_cast<double>(time) * 1000.0));
    int64_t hours = (ms / 3600000) % 24;
    int64_t minutes = (ms / 60000) % 60;
    int64_t seconds = (ms / 1000) % 60;
    int64_t millis = ms % 1000;
    char buf[32];
    if (hours == 0)
        std::snprintf(buf, sizeof buf, "%02lld:%02lld.%03lld", (long long)minutes, (long long)seconds, (long long)millis);
    else
        std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", (long long)hours, (long long)minutes, (long long)seconds);
    return buf;
}

// In float like the race clock that shows the time: 2.3f s is 2300 ms (in double it would be 2299).
int64_t Custom::Time2Long(float time) { return static_cast<int64_t>(time * 1000.0f); }

int64_t Custom::UtcTimestampNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string Custom::UtcTimestampToDate(int64_t timestamp) {
    std::time_t t = static_cast<std::time_t>(timestamp);
    std::tm tm{};
    // Fills the local struct with UTC, so the text does not depend on the device's time zone.
    // Timestamp 0 gives "1970-01-01 00:00:00".
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// The exact moment counts as passed: with checkTime 100 and 60 seconds, the result is true from
// 160 on.
bool Custom::IsPassTime(int64_t checkTime, int64_t passSeconds) { return UtcTimestampNow() - checkTime >= passSeconds; }

std::string Custom::ToReadableTime(int64_t total) {
    int64_t days = total / 86400;
    int64_t hours = (total / 3600) % 24;
    int64_t minutes = (total / 60) % 60;
    int64_t seconds = total % 60;
    int64_t n;
    std::string unit;
    // Units are tried from the largest down; the first that fits is shown and the smaller parts
    // are dropped, so 90000 s, a day and an hour, shows "1 day".
    if (days > 365) {
        // A started year counts in full: 400 days is one year and 35 days, shown as "2 years".
        n = days / 365 + (days % 365 != 0 ? 1 : 0);
        unit = n == 1 ? "year" : "years";
    } else if (days > 30) {
        n = days / 30 + (days % 31 != 0 ? 1 : 0);
        unit = n == 1 ? "month" : "months";
    } else if (days >= 1) {
        n = days;
        unit = n == 1 ? "day" : "days";
    } else if (hours >= 1) {
        n = hours;
        unit = n == 1 ? "hour" : "hours";
    } else if (minutes >= 1) {
        n = minutes;
        unit = n == 1 ? "minute" : "minutes";
    } else if (seconds < 4) {
        // A negative total ends here as well, because all its parts are zero or below.
        return "Now";
    } else {
        n = seconds;
        // Only 4 or more gets here, so the plural always fits.
        unit = "seconds";
    }
    return std::to_string(n) + " " + unit;
}

// Local time as 18 digits, from the year down to a ten-thousandth of a second. GetRandomStr relies
// on the text being digits only.
std::string Custom::GetTimestamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    // The microseconds within the second, cut to four digits: 123456 becomes 1234.
    auto frac = duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000 / 100;  // 4 digits
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d%04lld", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<long long>(frac));
    return buf;
}

std::string Custom::GetLocalizeStr(const std::string& key, const std::string& replacement) {
    // An empty replacement leaves the marker standing in the text.
    if (replacement.empty()) return key;
    std::string s = key;
    Replace(s, "%rep_me0%", replacement);
    return s;
}

std::string Custom::GetLocalizeStr(const std::string& key, const std::vector<std::string>* replacements) {
    if (!replacements) return key;
    std::string s = key;
    // Element 0 fills %rep_me0%, element 1 fills %rep_me1%, and so on. The passes run one after
    // another, so a later marker inside an earlier replacement is filled too.
    for (size_t i = 0; i < replacements->size(); ++i) Replace(s, "%rep_me" + std::to_string(i) + "%", (*replacements)[i]);
    return s;
}

std::string Custom::UrlDecode(const std::string& url) {
    auto once = [](const std::string& in) {
        std::string out;
        for (size_t i = 0; i < in.size(); ++i) {
            char c = in[i];
            if (c == '+') {
                out += ' ';
            } else if (c == '%' && i + 2 < in.size() + 0 && std::isxdigit(static_cast<unsigned char>(in[i + 1])) &&
                       std::isxdigit(static_cast<unsigned char>(in[i + 2]))) {
                out += static_cast<char>(std::stoi(in.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += c;
            }
        }
        return out;
    };
    std::string cur = url;
    // Text encoded more than once is decoded until a pass changes nothing: "%2541" becomes "%41"
    // and then "A". The guard limits this to 64 passes.
    for (int guard = 0; guard < 64; ++guard) {
        std::string next = once(cur);
        if (next == cur) break;
        cur = next;
    }
    return cur;
}

std::string Custom::GetHashSha256(const std::string& text) { return Sha256::Hex(text); }

// Digits only: the 18 digits of the timestamp leave at least 14 to take from, so the name always
// gets all five.
std::string Custom::RandomUser() { return "Player " + GetRandomStr(true, false, 5); }

std::string Custom::GetRandomStr(bool addNumeric, bool addString, int count) {
    // With both sources off there is nothing to draw from, so a fixed text is returned.
    if (!addNumeric && !addString) return "nanik";
    std::string source;
    if (addNumeric) source += GetTimestamp();
    if (addString) {
        static const char* letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        for (int i = 0; i < 25; ++i) source += letters[Random::Range(0, 52)];
    }
    source = Shuffle(source);
    int start = Random::Range(0, 4);
    // The last character is left out of the count. With 18 digits and start 2, 15 are available: a
    // count of 5 gives 5, and a count of 0 gives all 15. Without a usable count, 30 is the most
    // returned.
    int available = static_cast<int>(source.size()) - start - 1;
    int length = (count > 0 && count <= available) ? count : std::min(available, 30);
    if (length < 0) length = 0;
    return source.substr(static_cast<size_t>(start), static_cast<size_t>(length));
}

std::string Custom::Shuffle(const std::string& str) {
    std::string s = str;
    // Walks from the end and swaps the last open position with a random one among the first n,
    // itself included. The upper bound of Range has to be exclusive, or k could equal n and leave
    // the text on the first step.
    for (int n = static_cast<int>(s.size()); n > 1; --n) {
        int k = Random::Range(0, n);
        std::swap(s[static_cast<size_t>(k)], s[static_cast<size_t>(n - 1)]);
    }
    return s;
}

void Custom::ChangeFrameRate(int rate) {
    if (Time::targetFrameRate() != rate) Time::setTargetFrameRate(rate);
}

namespace {
void CollectActive(Transform* t, std::vector<Transform*>& out) {
    for (Transform* c : t->children()) {
        // An inactive child is skipped with everything below it. Parents come before their own
        // children in the list.
        if (!c->gameObject()->activeInHierarchy()) continue;
        out.push_back(c);
        CollectActive(c, out);
    }
}
}  // namespace

std::vector<Transform*> Custom::GetChildren(Transform* parent) {
    std::vector<Transform*> out;
    // The parent itself is not in the list, and a null or inactive parent gives an empty one.
    if (parent && parent->gameObject()->activeInHierarchy()) CollectActive(parent, out);
    return out;
}

void Custom::ClearNodes(Transform* parent) {
    // The list holds deeper descendants too, and destroying one object can take others in the list
    // with it. Each is therefore kept as a Ref and asked again before use. Inactive objects are
    // not collected, so they stay.
    std::vector<Ref<GameObject>> doomed;
    for (Transform* t : GetChildren(parent)) doomed.emplace_back(t->gameObject());
    for (auto& r : doomed) {
        GameObject* g = r.get();
        if (!g) continue;
        if (Application::isPlaying()) Object::Destroy(g);
        else Object::DestroyImmediate(g);
    }
}

void Custom::DestroyChildren(Transform* parent) {
    if (!parent) return;
    // Collected first, so the child list is not walked while its objects are being destroyed.
    // Unlike ClearNodes, this takes direct children only, inactive ones included.
    std::vector<Ref<GameObject>> doomed;
    for (Transform* t : parent->children()) doomed.emplace_back(t->gameObject());
    for (auto& r : doomed)
        if (GameObject* g = r.get()) Object::Destroy(g);
}

Transform* Custom::SearchHierarchyForBone(Transform* current, const std::string& sname, bool caseSens) {
    if (!current) return nullptr;
    const std::string& n = current->gameObject()->name();
    // The start object itself is tested first, then each branch to its full depth, so the first
    // match in that order wins. Inactive objects are searched as well.
    if (caseSens ? n == sname : Lower(n) == Lower(sname)) return current;
    for (Transform* c : current->children())
        if (Transform* found = SearchHierarchyForBone(c, sname, caseSens)) return found;
    return nullptr;
}

GameObject* Custom::CreateObject(const Prefab* templ, Transform* parent) {
    GameObject* go = Prefab::Instantiate(templ, Vector3::zero(), Quaternion::identity());
    if (go && parent) {
        // Read before the parent is set and written back afterwards, so the new object keeps the
        // template's local scale while its position and rotation are reset relative to the parent.
        Vector3 scale = go->transform()->localScale();
        go->transform()->SetParent(parent, false);
        go->transform()->setLocalScale(scale);
        go->transform()->setLocalPosition(Vector3::zero());
        go->transform()->setLocalRotation(Quaternion::identity());
    }
    return go;
}

float Custom::ClampAngle(float angle, float min, float max) {
    // At most one turn is added or taken before the clamp: 400 with limits -60..60 becomes 40, and
    // -370 becomes -10. std::clamp requires that min is not greater than max.
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return std::clamp(angle, min, max);
}
