/*
 * Shows one banner message at a time. Message stores the localised text, picks the info or error
 * object and calls SetVisible, which starts the slide and fade and may schedule Hide by name; Hide
 * plays both backwards.
 */
#include "frontend/TopMsgUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/PositionAnimation.h"
#include "engine/ui/TextLabel.h"
#include "foundation/AlphaTweener.h"
#include "foundation/Custom.h"

namespace {
constexpr float kShowSeconds = 0.3f;
constexpr float kHideSeconds = 0.6f;
constexpr float kShownFor = 3.0f;
}  // namespace

void TopMsgUI::Awake() {
    Instance = this;
    alphaTweener = GetComponent<AlphaTweener>();
}

void TopMsgUI::Message(TopMsgType msgType, const std::string& title, const std::string& msg,
                       const std::string& replacement, bool hide) {
    (void)title;
    // The previous message's timer would cut this one short: a message sent 2 s after another
    // would leave after 1 s. The name must match the one SetVisible schedules.
    CancelInvoke("Hide");
    shownType_ = msgType;
    shownText_ = Custom::GetLocalizeStr(msg, replacement);
    Log::Info(std::string(msgType == TopMsgType::Error ? "[message:error] " : "[message] ") + shownText_);
    if (infoObj) infoObj->SetActive(msgType == TopMsgType::Info);
    if (errorObj) errorObj->SetActive(msgType == TopMsgType::Error);
    if (description) description->setText(shownText_);
    SetVisible(hide);
}

void TopMsgUI::SetVisible(bool hide) {
    if (button) button->SetActive(true);
    // Starting from `hidePos` makes a replacing message slide in the whole way too.
    transform()->setLocalPosition(hidePos);
    gameObject()->SetActive(true);
    // Without an anchor the target equals the start, so the banner does not move into view.
    const Vector3 shown = topAnchor ? topAnchor->localPosition() : hidePos;
    PositionAnimation::Begin(gameObject(), kShowSeconds, shown);
    if (alphaTweener) alphaTweener->Tween();
    if (hide) Invoke("Hide", kShownFor, &TopMsgUI::Hide);
}

void TopMsgUI::Hide() {
    shownText_.clear();
    if (button) button->SetActive(false);
    PositionAnimation::Begin(gameObject(), kHideSeconds, hidePos);
    if (alphaTweener) alphaTweener->Reverse(-1);
}
