/*
 * Runs one full-screen ad at a time as a small state machine driven by queued steps. Open pauses
 * the game and queues the opening, the end of the video and the scripted close; the button can
 * queue an earlier close. Steps carry the number of the show they belong to, and Close and Abandon
 * raise that number, so leftovers of a finished show do nothing. Close reports to the handlers,
 * while Abandon drops them silently.
 */
#include "engine/platform/SimulatedAdScreen.h"

#include <algorithm>
#include <utility>

#include "engine/platform/FullScreenPause.h"

SimulatedAdScreen::SimulatedAdScreen(CallbackQueue& queue, std::string network)
    : queue_(queue), network_(std::move(network)) {}

SimulatedAdScreen::~SimulatedAdScreen() { Abandon(); }

bool SimulatedAdScreen::Open(AdScreenKind kind, const std::string& unitId, const AdScript& script, Handlers handlers) {
    // Refuses before any state changes, so the ad being shown and its handlers stay untouched.
    if (open_ || FullScreenPause::active()) return false;
    open_ = true;
    ended_ = closing_ = false;
    const uint64_t show = ++show_;
    openedAt_ = CallbackQueue::Now();
    kind_ = kind;
    unitId_ = unitId;
    script_ = script;
    handlers_ = std::move(handlers);
    FullScreenPause::Begin();

    queue_.Post(0, [this, show] {
        if (show == show_ && open_ && handlers_.onOpening) handlers_.onOpening();
    });
    const double video = script.videoSeconds;
    // With a 30 s video skippable after 5 s, a Skip viewer closes at 5 s and no end step is
    // queued. If it is skippable only after 30 s or more, the video plays out and the close counts
    // as ended.
    const bool skipsEarly = script.viewer == ViewerAction::Skip && script.skippableAfter < video;
    if (!skipsEarly) queue_.Post(video, [this, show] { End(show); });
    switch (script.viewer) {
        case ViewerAction::Watch:
            // For a 30 s video and a close delay of 2 s the close comes at 32 s, after the end
            // step at 30 s.
            queue_.Post(video + script.closeDelay, [this, show] { Close(show, true); });
            break;
        case ViewerAction::Skip:
            if (skipsEarly) queue_.Post(script.skippableAfter, [this, show] { Close(show, false); });
            else queue_.Post(video, [this, show] { Close(show, true); });
            break;
        case ViewerAction::NeverClose:
            // The end step still runs, but the screen then stays until the button is pressed or
            // Abandon is called.
            break;
    }
    return true;
}

bool SimulatedAdScreen::PressButton() {
    if (!open_ || closing_) return false;
    const AdScreenState s = state();
    if (!s.buttonEnabled) return false;
    // Blocks a second press and also an end step that comes due before the queued close, so a skip
    // cannot turn into a finished video.
    closing_ = true;
    const uint64_t show = show_;
    const bool ended = ended_;
    queue_.Post(0, [this, show, ended] { Close(show, ended); });
    return true;
}

AdScreenState SimulatedAdScreen::state() const {
    AdScreenState s;
    if (!open_) return s;
    const double elapsed = CallbackQueue::Now() - openedAt_;
    s.visible = true;
    s.network = network_;
    s.kind = kind_;
    s.unitId = unitId_;
    s.videoEnded = ended_;
    s.secondsLeft = ended_ ? 0 : std::max(0.0, script_.videoSeconds - elapsed);
    // With skippableAfter at 5, the button is off at 4.9 s and on from 5 s. The end of the video
    // enables it whatever that value is, and a pending close disables it.
    s.buttonEnabled = !closing_ && (ended_ || elapsed >= script_.skippableAfter);
    return s;
}

void SimulatedAdScreen::Abandon() {
    if (!open_) return;
    open_ = false;
    ++show_;
    handlers_ = {};
    FullScreenPause::End();
}

void SimulatedAdScreen::End(uint64_t show) {
    // Raises onEnded at most once per show, and not once a press has asked for the close.
    if (show != show_ || !open_ || closing_ || ended_) return;
    ended_ = true;
    if (handlers_.onEnded) handlers_.onEnded();
}

void SimulatedAdScreen::Close(uint64_t show, bool ended) {
    if (show != show_ || !open_) return;
    open_ = false;
    ++show_;
    // The handlers are taken out and the pause is lifted before onClosed runs, so that a handler
    // may open the next ad at once: Open would refuse during the pause, and clearing afterwards
    // would wipe the new ad's handlers.
    Handlers handlers = std::move(handlers_);
    handlers_ = {};
    FullScreenPause::End();
    if (handlers.onClosed) handlers.onClosed(ended);
}
