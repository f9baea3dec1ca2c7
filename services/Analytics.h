#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"

class AnalyticsClient;

/// The game's single analytics object, on the object named "Analytics" of the opening scene; it
/// survives scene loads. It owns the measurement client, reports session starts and ends when the
/// application starts, pauses, resumes, gains focus and quits, and offers one operation per game
/// event. Events go out only while `Active`; the client switches it off after repeated failed
/// hits and on again after a success. Session hits go out whatever `Active` says.
class Analytics : public Behaviour {
public:
    static inline Analytics* Instance = nullptr;

    static constexpr int dimension_leagueName = 1;
    static constexpr int dimension_eventName = 2;
    static constexpr int dimension_raceName = 3;
    static constexpr int dimension_houseAd = 4;
    static constexpr int metric_bestTime = 1;
    static constexpr int metric_rank = 2;
    static constexpr int metric_earnings = 3;
    static constexpr int metric_xp = 4;
    static constexpr int metric_level = 5;
    static constexpr int metric_houseAdShown = 6;
    static constexpr int metric_houseAdClick = 7;
    static constexpr int metric_houseAdClosed = 8;
    static constexpr const char* HOUSE_AD_CATEGORY = "HOUSE_AD";
    static constexpr const char* HOUSE_AD_VIEW = "HOUSE_AD_VIEW";
    static constexpr const char* HOUSE_AD_CLICK = "HOUSE_AD_CLICK";
    static constexpr const char* HOUSE_AD_CLOSE = "HOUSE_AD_CLOSE";
    /// The application name sent with every hit.
    static constexpr const char* appName = "Dunemark Zeph";
    /// The name of the analytics object.
    static constexpr const char* mName = "Analytics";

    /// The analytics property id; empty at creation means the deployment setting's id.
    std::string trackId;
    /// Events are sent only while true.
    bool Active = false;
    /// The measurement client, made at creation.
    std::unique_ptr<AnalyticsClient> ga;
    std::string LISANS_FORMAT = "LISANS {0}";
    std::string KURS_FORMAT = "{0} - {1}";

    Analytics();
    ~Analytics() override;

    /// A vehicle purchase: bought (`fark` = balance before paying) or refused (balance - price).
    void ArabaUnlock(const std::string& id, bool success, int fark);
    /// A vehicle upgrade: done, or refused with the balance minus the price.
    void ArabaUgrade(const std::string& id, bool success, int fark);
    /// The free-coins reward: "SUCCESS", "SKIPPED" or "ERROR".
    void FreeCoins(const std::string& state);
    /// A race other than a licence course starts: mode class name, track scene, vehicle id.
    void OyunBasladi(const std::string& mod, const std::string& level, const std::string& araba);
    /// The player leaves the game from a screen (its name and detail).
    void OyundanCikti(const std::string& ekran, const std::string& detay);
    /// A training race ends: track scene and the result's text.
    void TrainingBitti(const std::string& track, const std::string& skor);
    /// An arena race ends: track scene and the drift points as text.
    void ArenaBitti(const std::string& track, const std::string& drift);
    /// A licence course starts (course number from 1).
    void LisansBasladi(const std::string& lisansAdi, int kursIndex);
    /// A licence course ends: passed with a cup, or failed at attempt `deneme`.
    void LisansBitti(const std::string& lisansAdi, int kursIndex, bool success, const std::string& kupa, int deneme);
    /// A licence course is played again.
    void LisansTekrarOynadi(const std::string& lisansAdi, int kursIndex, const std::string& kupa);
    /// A bonus vehicle of a licence is claimed.
    void LisansArabaAldi(const std::string& lisans, const std::string& id);
    /// A daily reward is claimed: the new claimed-day count and the device id.
    void DailyRewardsAldi(int day, const std::string& device);
    /// A career race ends: season and event numbers from 1, the rank text, success.
    void KariyerOyunBitti(int seasonIndex, int eventIndex, const std::string& rank, bool success);
    /// A house ad was shown, clicked or closed; its name and counts travel with the event as
    /// custom dimension 4 and custom metric 6, 7 or 8.
    void InHouseGordu(const std::string& Name, int views, int clicks, int closes);
    void InHouseTikladi(const std::string& Name, int views, int clicks, int closes);
    void InHouseKapatti(const std::string& Name, int views, int clicks, int closes);
    /// A screen view of the named screen.
    void EkranGoruntuledi(const std::string& ekran);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    // One event hit, when events are on.
    void Send(const std::string& category, const std::string& label, const std::string& action, int value);
    // A house-ad event: dimension 4 and the given metric first, then the event.
    void HouseAd(const std::string& Name, int views, int clicks, int closes, const char* action, int metric, int value);
    void Session(bool start);
};
