#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class OyunlarimizListe;
struct KelOyun;
struct ServerResponse;

/// The menu's promotion of the maker's other games. At a menu opening it fetches the list from
/// the game server (once per run, at most every cekZaman seconds across runs) and shows the first
/// game's banner at once; later openings of the same run show it again when the showing interval
/// has passed and the showing count is not used up. The list and counters are static fields of
/// GameManager; the times of the last fetch and showing and the count are save keys.
class Oyunlarimiz : public Behaviour {
public:
    static inline Oyunlarimiz* Instance = nullptr;
    /// Least seconds between two fetches of the list.
    static constexpr int cekZaman = 300;
    /// Seconds from a menu opening to the banner.
    static constexpr float kShowDelay = 0.25f;
    static constexpr const char* kPath = "/Ads/oyunlarimiz.php";
    /// Save keys: UTC seconds of the last fetch attempt, of the last showing, and the showing
    /// count of the run that showed last.
    static constexpr const char* kFetchTimeKey = "OyunCekZam";
    static constexpr const char* kLastShownKey = "OyunlarimizSonGorulme";
    static constexpr const char* kShowCountKey = "oyunGosterim";
    /// The name of the delayed showing.
    static constexpr const char* kBannerGoster = "BannerGoster";

    /// The banner window (set in the scene).
    Ref<OyunlarimizListe> oyunlarimizBannerUI;

    /// The menu's opening asks: fetch when due, else show when the show gate allows.
    void SunucuyaSor();
    /// Closes the banner window when there is one.
    void Cancel();
    /// Applies the show gate and schedules BannerGoster kShowDelay seconds later.
    void OtomatikGoster();
    /// Shows the first game's banner (downloading its picture first when needed).
    void BannerGoster();
    /// Fetches the list (a routine on the scene-independent scheduler).
    Routine OyunlariCek();
    /// Downloads the first game's banner picture, then opens it (the flag is not used).
    Routine OyunBannerYukle(KelOyun* oyun, bool hemen_goster);
    /// Opens the window for a game; nothing for none.
    void OyunBannerAc(KelOyun* oyun);
    /// Records a showing (time and count).
    void Gosterdim();
    /// The banner window calls this when it opens (nothing to do).
    void ListeAcildi() {}

    /// The show gate: never shown, or the interval has passed and the count is not used up.
    bool GosterimZamaniGeldi() const;
    /// The saved count is missing or below OyunlarimizMaxGosterim.
    bool GosterimSayisiDolmadi() const;
    /// The fetch gate: no attempt recorded, or cekZaman seconds since the last one.
    static bool TekrarBakalimMi();

    /// A picture download is under way.
    bool downloading() const { return download_.isRunning(); }

    bool takesStepCallbacks() const override { return false; }

protected:
    void Awake() override { Instance = this; }
    void OnEnable() override;
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

private:
    /// Takes the reply's games, interval and showing limit.
    static void TakeReply(const ServerResponse& reply);

    Coroutine fetch_;
    Coroutine download_;
};
