#pragma once
#include <cstdint>
#include <string>
#include <vector>

class Transform;
class GameObject;
class Prefab;

/// The game's shared utilities: debug log, display formats, UTC time stamps, text helpers,
/// SHA-256 hashing and a few object-tree operations.
class Custom {
public:
    enum class DebugType {
        Policy, DailyRewards, GameServices, ServerSync, Player, DeleteFriend, AddFriend, GetChallenges, DoChallenge,
        ServerLogin, DeleteChallenge, None, FB, DownloadChallenge, SendCallengedResult, ADMOB, VIDEOADS, ADS,
        Oyunlarimiz, CHARTBOOST, FirebaseInvite, Nearby
    };
    static const char* DebugTypeName(DebugType t);

    static const std::string sifir;  // "0", the text of a zero amount
    static const std::string m;      // " M"

    /// Info line "##### <type> => <text> #####" unless the manager exists with debug off.
    static void DebugLog(const std::string& str, DebugType debugType = DebugType::None);
    /// Always writes "##### <text> #####" as an error line.
    static void LogError(const std::string& err);

    /// "0" for amounts of 0 or less, else the amount with thousands separators ("36,000").
    static std::string ToCurrency(int amount) { return ToCurrency(static_cast<int64_t>(amount)); }
    static std::string ToCurrency(int64_t amount);
    /// A number of any kind: "0" when it rounds (half to even) to 0 or below, else the number
    /// grouped and rounded half away from zero (2.5 shows "3").
    static std::string ToCurrency(double amount);
    /// Drift hits as "1,234HIT".
    static std::string ToHit(double hits);
    /// Drift score as "1,234 Hits" (rounded).
    static std::string ToDriftScore(float score);
    /// "%45".
    static std::string ToPrecent(int percent);
    /// "1st", "2nd", "3rd", else "<n>th".
    static std::string ToRank(float rank);
    static std::string ToString(const std::string& value, bool toUpperCase = false, bool toLowerCase = false);
    static std::string ToString(double value, bool toUpperCase = false, bool toLowerCase = false);
    static std::string ToString(int64_t value, bool toUpperCase = false, bool toLowerCase = false);
    static std::string ToString(int value, bool toUpperCase = false, bool toLowerCase = false) {
        return ToString(static_cast<int64_t>(value), toUpperCase, toLowerCase);
    }
    static std::string ToString(bool value, bool toUpperCase = false, bool toLowerCase = false);
    /// Rounds half to even into a 32-bit integer (saturating).
    static int32_t ToInt32(double v);
    /// Rounds half to even into an unsigned 32-bit integer (negative values give 0).
    static int64_t ToUInt32(double v);
    static std::string Implode(const std::vector<std::string>& array, const std::string& seperator);

    /// Race time: "-:--.---" for none, "mm:ss.fff", or "hh:mm:ss" from one hour.
    static std::string Time2String(float time);
    /// Seconds to whole milliseconds: seconds times 1000 in float, truncated toward zero.
    static int64_t Time2Long(float time);

    /// UTC seconds since 1970.
    static int64_t UtcTimestampNow();
    /// Calendar text "yyyy-MM-dd HH:mm:ss" (UTC) of a time stamp.
    static std::string UtcTimestampToDate(int64_t timestamp);
    /// True when now - checkTime >= passSeconds.
    static bool IsPassTime(int64_t checkTime, int64_t passSeconds);
    /// A duration in seconds as "2 minutes", "45 seconds", "Now"...
    static std::string ToReadableTime(int64_t seconds);
    /// Local time as "yyyyMMddHHmmssffff".
    static std::string GetTimestamp();

    static std::string GetLocalizeStr(const std::string& key, const std::string& replacement);
    static std::string GetLocalizeStr(const std::string& key, const std::vector<std::string>* replacements);
    static std::string UrlDecode(const std::string& url);
    /// SHA-256 of the UTF-8 text as 64 lowercase hex digits.
    static std::string GetHashSha256(const std::string& text);
    /// "Player " and five digits.
    static std::string RandomUser();
    static std::string GetRandomStr(bool addNumeric, bool addString, int count);
    static std::string Shuffle(const std::string& str);

    static void ChangeFrameRate(int rate);
    /// Every active descendant of parent, depth first, parent excluded.
    static std::vector<Transform*> GetChildren(Transform* parent);
    /// Destroys every active descendant of parent.
    static void ClearNodes(Transform* parent);
    /// Destroys every direct child's object, active or not: a list that rebuilds its rows from
    /// its own OnEnable sees its old rows as inactive still, and ClearNodes would keep them.
    static void DestroyChildren(Transform* parent);
    static Transform* SearchHierarchyForBone(Transform* current, const std::string& sname, bool caseSens = true);
    /// Instantiates a template at the origin, or under parent with zero local pose.
    static GameObject* CreateObject(const Prefab* templ, Transform* parent = nullptr);
    static float ClampAngle(float angle, float min, float max);
};
