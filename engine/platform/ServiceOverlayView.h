#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/platform/ServiceOverlay.h"

class GameObject;
class SpriteAtlas;
class Button;
class TextLabel;
class Sprite;

/// Draws what the simulated services show (ServiceOverlay::Current()) with widgets above
/// everything else: the banner strip, the full-screen ad (network, kind, unit, countdown and its
/// "Skip" / "Close" button) and the leaderboard screen (title, one row per leaderboard, "Close").
/// The view lives on its own object with a screen root and a touch router, made when something first
/// shows and kept across scene loads; it is inactive while nothing shows. Full-screen parts
/// take every touch, so the game's widgets under them cannot be pressed. Its buttons act
/// through ServiceOverlay::PressAdButton and PressLeaderboardClose.
class ServiceOverlayView : public Behaviour {
public:
    /// Depth of the overlay's panel: above every panel of the game.
    static constexpr int kPanelDepth = 10000;
    /// Rows the leaderboard screen lists; further leaderboards are counted in a last line.
    static constexpr int kMaxRows = 7;

    /// Refreshes the overlay every frame after LateUpdate from now on, before the UI lays out.
    /// `atlas` gives the sprites; null loads the generated sprite atlas from the media folder (plain
    /// rectangles when that fails). Idempotent; call again after an engine reset.
    static void Install(std::shared_ptr<SpriteAtlas> atlas = nullptr);
    /// Brings the widgets in line with ServiceOverlay::Current() now (the frame hook calls this).
    static void Refresh();
    /// The view, or null before anything was shown (or after its object was destroyed).
    static ServiceOverlayView* instance();

    /// Parts of the view (live as long as the view; tests and tools read them).
    GameObject* banner() const { return banner_; }
    TextLabel* bannerLabel() const { return bannerLabel_; }
    GameObject* adScreen() const { return adScreen_; }
    TextLabel* adTitle() const { return adTitle_; }
    TextLabel* adUnit() const { return adUnit_; }
    TextLabel* adCountdown() const { return adCountdown_; }
    Button* adButton() const { return adButton_; }
    TextLabel* adButtonLabel() const { return adButtonLabel_; }
    GameObject* leaderboardScreen() const { return leaderboard_; }
    TextLabel* leaderboardTitle() const { return leaderboardTitle_; }
    /// Row i: its leaderboard label and score label (rows past the shown ones are inactive).
    TextLabel* rowName(int i) const { return rows_.at(static_cast<size_t>(i)).name; }
    TextLabel* rowScore(int i) const { return rows_.at(static_cast<size_t>(i)).score; }
    TextLabel* moreRows() const { return moreRows_; }
    Button* leaderboardClose() const { return leaderboardClose_; }

    /// Countdown text of an ad screen: "Video ends in N s" (whole seconds, rounded up) while it
    /// plays, "Video complete" after its end.
    static std::string CountdownText(const AdScreenState& s);
    /// "Rewarded video", "Interstitial" or "Video ad".
    static std::string KindText(AdScreenKind kind);

private:
    struct Row {
        GameObject* go = nullptr;
        TextLabel* name = nullptr;
        TextLabel* score = nullptr;
    };

    static ServiceOverlayView* Build();
    void Apply(const ServiceOverlayState& s);
    void ApplyBanner(const BannerStripState& b, float width, float height);
    void ApplyAd(const AdScreenState& a, const std::string& buttonText, float width, float height);
    void ApplyLeaderboard(const LeaderboardScreenState& l, float width, float height);

    GameObject* banner_ = nullptr;
    Sprite* bannerStrip_ = nullptr;
    TextLabel* bannerLabel_ = nullptr;
    GameObject* adScreen_ = nullptr;
    Sprite* adBackground_ = nullptr;
    TextLabel* adTitle_ = nullptr;
    TextLabel* adUnit_ = nullptr;
    TextLabel* adCountdown_ = nullptr;
    Button* adButton_ = nullptr;
    TextLabel* adButtonLabel_ = nullptr;
    GameObject* leaderboard_ = nullptr;
    Sprite* leaderboardBackground_ = nullptr;
    TextLabel* leaderboardTitle_ = nullptr;
    std::vector<Row> rows_;
    TextLabel* moreRows_ = nullptr;
    Button* leaderboardClose_ = nullptr;
};
