#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/platform/AdScript.h"
#include "engine/platform/CallbackQueue.h"

/// Which kind of full-screen ad a simulated screen shows.
enum class AdScreenKind { Interstitial, Rewarded, Video };

/// What the desktop overlay draws for a full-screen ad: the countdown and one button that reads
/// "Skip" before the end of the video and "Close" after it.
struct AdScreenState {
    bool visible = false;
    std::string network;
    AdScreenKind kind = AdScreenKind::Interstitial;
    std::string unitId;
    double secondsLeft = 0;      // of the video
    bool videoEnded = false;
    bool buttonEnabled = false;  // the viewer may skip or close now
};

/// The full-screen part of a simulated ad network: one ad at a time, shown over the game (which
/// pauses, see FullScreenPause) and played out on the network's callback queue as the script's
/// viewer acts: opening at once; at the end of the video the "ended" step (the reward); then the
/// close. A skip closes without reaching the end. The overlay's button acts as the viewer too.
class SimulatedAdScreen {
public:
    struct Handlers {
        std::function<void()> onOpening;          // the screen came up
        std::function<void()> onEnded;            // the video played to its end
        std::function<void(bool ended)> onClosed; // the screen went away; the game runs again
    };

    SimulatedAdScreen(CallbackQueue& queue, std::string network);
    ~SimulatedAdScreen();
    SimulatedAdScreen(const SimulatedAdScreen&) = delete;
    SimulatedAdScreen& operator=(const SimulatedAdScreen&) = delete;

    /// Shows an ad now: the game pauses at once and the steps are queued. False (nothing
    /// shown) when another platform screen already covers the game.
    bool Open(AdScreenKind kind, const std::string& unitId, const AdScript& script, Handlers handlers);
    /// The viewer presses the ad's button: closes after the end of the video, skips once the
    /// ad is skippable. False when the button is not available yet. The close is delivered on
    /// the next poll.
    bool PressButton();
    bool isOpen() const { return open_; }
    AdScreenState state() const;
    /// Takes the screen down without any callback (the network goes away or the engine stops).
    void Abandon();

private:
    void End(uint64_t show);
    void Close(uint64_t show, bool ended);

    CallbackQueue& queue_;
    std::string network_;
    bool open_ = false;
    bool ended_ = false;
    bool closing_ = false;
    uint64_t show_ = 0;
    double openedAt_ = 0;
    AdScreenKind kind_ = AdScreenKind::Interstitial;
    std::string unitId_;
    AdScript script_;
    Handlers handlers_;
};
