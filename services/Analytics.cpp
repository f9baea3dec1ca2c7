/*
 * Turns game events into analytics hits. Awake keeps one object alive across scenes and creates
 * the client; the event methods then build category, label and action texts and pass them through
 * Send, which drops them while Active is false or there is no client. Session hits take a separate
 * path that ignores Active. The client writes Active back through Instance according to how its
 * hits fare, so both must describe the surviving object.
 */
#include "services/Analytics.h"

#include <initializer_list>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "services/AnalyticsClient.h"
#include "services/AnalyticsSettings.h"

namespace {

// Replaces "{0}", "{1}", ... in `format` with the arguments.
std::string Fill(const std::string& format, std::initializer_list<std::string> args) {
    // Marks are filled in argument order: "{0} - {1}" with "B" and "2" becomes "B - 2". The search
    // resumes behind the inserted text, so an argument that contains its own mark cannot loop
    // forever.
    std::string out = format;
    int i = 0;
    for (const std::string& arg : args) {
        const std::string mark = "{" + std::to_string(i++) + "}";
        for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + arg.size()))
            out.replace(at, mark.size(), arg);
    }
    return out;
}

std::string Num(int n) { return std::to_string(n); }

// Another live object carries the analytics object's name.
bool OtherObjectNamed(const std::string& name, const GameObject* self) {
    for (Transform* t : GameObject::FindObjectsOfType<Transform>()) {
        const GameObject* go = t->gameObject();
        // Objects already being destroyed don't count, so a dying duplicate can't make the
        // remaining one remove itself.
        if (go != self && !go->isDestroying() && go->name() == name) return true;
    }
    return false;
}

}  // namespace

Analytics::Analytics() = default;

Analytics::~Analytics() {
    if (Instance == this) Instance = nullptr;
}

void Analytics::Awake() {
    // A duplicate leaves before it gets a client, so its session and event calls do nothing.
    if (OtherObjectNamed(mName, gameObject()) || (Instance && Instance != this)) {
        Object::Destroy(gameObject());
        return;
    }
    Active = true;
    Instance = this;
    DontDestroyOnLoad(gameObject());
    // An id set on the object wins over the settings; it must be settled before the client is
    // built, which takes it at construction.
    if (trackId.empty()) trackId = AnalyticsSettings::Current().id;
    ga = std::make_unique<AnalyticsClient>(trackId, appName);
    ga->TrackSession(true);
}

void Analytics::OnDestroy() {
    // A destroyed duplicate must not clear the pointer to the surviving object.
    if (Instance == this) Instance = nullptr;
    Active = false;
}

void Analytics::Session(bool start) {
    // Sent even while events are off: a session hit that succeeds makes the client set Active
    // again.
    if (ga) ga->TrackSession(start);
}

void Analytics::OnApplicationPause(bool paused) { Session(!paused); }

void Analytics::OnApplicationFocus(bool focused) {
    // Losing focus sends nothing; a session end comes from pausing or quitting.
    if (focused) Session(true);
}

void Analytics::OnApplicationQuit() {
    // The end hit is queued first so that the flush includes it.
    Session(false);
    // Routines stop right after the quit callbacks: whatever still waits to start goes now.
    if (ga) ga->Flush();
}

// The label comes before the action here, in the same order as the client's TrackEvent.
void Analytics::Send(const std::string& category, const std::string& label, const std::string& action, int value) {
    if (!Active || !ga) return;
    ga->TrackEvent(category, label, action, value);
}

void Analytics::ArabaUnlock(const std::string& id, bool success, int fark) {
    // The number goes out twice, in the label and as the event value: a refusal with -200 gives
    // the label "FARK: -200" and the value -200.
    Send(id, (success ? "KALAN: " : "FARK: ") + Num(fark), success ? "UNLOCKED" : "UNLOCK - PARA YETMEDI", fark);
}

void Analytics::ArabaUgrade(const std::string& id, bool success, int fark) {
    Send(id, (success ? "KALAN: " : "FARK: ") + Num(fark), success ? "UPGRADED" : "UPGRADE - PARA YETMEDI", fark);
}

// The value is 1000 whatever the state, so the outcome can be read only from the label.
void Analytics::FreeCoins(const std::string& state) { Send("FREE COINS", state, "FREE COINS REWARD", 1000); }

void Analytics::OyunBasladi(const std::string& mod, const std::string& level, const std::string& araba) {
    Send(mod, level + " | " + araba, "OYUN BAŞLADI", 0);
}

void Analytics::OyundanCikti(const std::string& ekran, const std::string& detay) { Send(ekran, detay, "OYUNDAN CIKTI", 0); }

void Analytics::TrainingBitti(const std::string& track, const std::string& skor) {
    Send("Training", track + " - " + skor, "BITTI", 0);
}

void Analytics::ArenaBitti(const std::string& track, const std::string& drift) {
    Send("Arena", track + " - " + drift, "BITTI", 0);
}

void Analytics::LisansBasladi(const std::string& lisansAdi, int kursIndex) {
    // Licence "B", course 2 gives category "LISANS B", label "B - 2" and value 2.
    Send(Fill(LISANS_FORMAT, {lisansAdi}), Fill(KURS_FORMAT, {lisansAdi, Num(kursIndex)}), "BAŞLADI", kursIndex);
}

void Analytics::LisansBitti(const std::string& lisansAdi, int kursIndex, bool success, const std::string& kupa,
                            int deneme) {
    std::string label = Fill(KURS_FORMAT, {lisansAdi, Num(kursIndex)});
    // A pass appends the cup, a failure the attempt: "B - 2 | 3. deneme" for the third. The event
    // value is the attempt number in both cases.
    label += success ? " | " + kupa : " | " + Num(deneme) + ". deneme";
    Send(Fill(LISANS_FORMAT, {lisansAdi}), label, success ? "SUCCESS" : "FAIL", deneme);
}

void Analytics::LisansTekrarOynadi(const std::string& lisansAdi, int kursIndex, const std::string& kupa) {
    Send(Fill(LISANS_FORMAT, {lisansAdi}), Fill(KURS_FORMAT, {lisansAdi, Num(kursIndex)}) + " | " + kupa, "TEKRAR", 0);
}

void Analytics::LisansArabaAldi(const std::string& lisans, const std::string& id) {
    Send(Fill(LISANS_FORMAT, {lisans}), id, "BONUS CAR CLAIM", 0);
}

void Analytics::DailyRewardsAldi(int day, const std::string& device) { Send("DAILY REWARDS", device, "CLAIM", day); }

void Analytics::KariyerOyunBitti(int seasonIndex, int eventIndex, const std::string& rank, bool success) {
    // On failure the rank text itself becomes the action, so failed races are grouped by rank.
    Send("Career", Fill("Event {0} - {1}", {Num(seasonIndex), Num(eventIndex)}), success ? "SUCCESS" : rank, 0);
}

void Analytics::HouseAd(const std::string& Name, int views, int clicks, int closes, const char* action, int metric,
                        int value) {
    // Checked here as well as in Send: otherwise the dimension and metric would stay stored in the
    // client and travel with the next hit, such as a session hit.
    if (!Active || !ga) return;
    // Throws when Name exceeds the client's character limit, before the metric is stored or the
    // event sent.
    ga->SetCustomDimension(dimension_houseAd, Name);
    ga->SetCustomMetric(metric, value);
    Send(HOUSE_AD_CATEGORY,
         Fill("{0} | views: {1} | clicks: {2} | closes: {3}", {Name, Num(views), Num(clicks), Num(closes)}), action,
         value);
}

void Analytics::InHouseGordu(const std::string& Name, int views, int clicks, int closes) {
    // The count matching the action serves as both metric and event value: views here, clicks and
    // closes in the two methods below.
    HouseAd(Name, views, clicks, closes, HOUSE_AD_VIEW, metric_houseAdShown, views);
}

void Analytics::InHouseTikladi(const std::string& Name, int views, int clicks, int closes) {
    HouseAd(Name, views, clicks, closes, HOUSE_AD_CLICK, metric_houseAdClick, clicks);
}

void Analytics::InHouseKapatti(const std::string& Name, int views, int clicks, int closes) {
    HouseAd(Name, views, clicks, closes, HOUSE_AD_CLOSE, metric_houseAdClosed, closes);
}

void Analytics::EkranGoruntuledi(const std::string& ekran) {
    // Screen views obey the same switch as events.
    if (!Active || !ga) return;
    ga->TrackAppview(ekran);
}
