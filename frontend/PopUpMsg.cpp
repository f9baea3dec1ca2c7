/*
 * Runs one shared message window: a message fills the labels, decides which buttons show, hands
 * the actions to the button components and opens last, so the window appears already filled. A
 * press closes first and runs its action afterwards, which lets that action raise another message.
 * The texts, titles and button states are also kept in fields, so they can be read even where a
 * widget is unset.
 */
#include "frontend/PopUpMsg.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "foundation/AlphaTweener.h"
#include "foundation/Custom.h"
#include "foundation/ScaleTweener.h"
#include "frontend/PopUpMsgButton.h"

void PopUpMsg::Awake() {
    // The last instance to wake takes the slot; on destruction an instance clears it only while it
    // still holds it.
    Instance = this;
    if (bg) bg->SetActive(false);
}

void PopUpMsg::OnEnable() {
    if (bg) bg->SetActive(false);
}

// Searches the children for both tweeners once, inactive ones included. The flag is set even when
// nothing is found, so a missing tweener is not searched for again.
ScaleTweener* PopUpMsg::scaleTweener() {
    if (!tweenersFound_) {
        tweenersFound_ = true;
        scale_ = GetComponentInChildren<ScaleTweener>(true);
        alpha_ = GetComponentInChildren<AlphaTweener>(true);
    }
    return scale_.get();
}

// Relies on the scale lookup to fill both references.
AlphaTweener* PopUpMsg::alphaTweener() {
    scaleTweener();
    return alpha_.get();
}

void PopUpMsg::Message(const std::string& titleLocalize, const std::string& descriptionLocalize,
                       const std::string& replacement, Action positiveAction, Action negativeAction, bool localize,
                       const std::string& positiveButtonTitle, const std::string& negativeButtonTitle,
                       bool m_cancelButton) {
    if (localize) ShowTexts(Custom::GetLocalizeStr(titleLocalize, ""), Custom::GetLocalizeStr(descriptionLocalize, replacement));
    else ShowTexts(titleLocalize, descriptionLocalize);
    // An empty title takes the fallback untranslated; a given one is translated only with
    // localize.
    auto buttonTitle = [&](const std::string& t, const char* fallback) {
        if (t.empty()) return std::string(fallback);
        return localize ? Custom::GetLocalizeStr(t, "") : t;
    };
    positiveTitle_ = buttonTitle(positiveButtonTitle, "CONFIRM");
    negativeTitle_ = buttonTitle(negativeButtonTitle, "CANCEL");
    if (positiveButton) positiveButton->SetTitle(positiveTitle_);
    if (negativeButton) negativeButton->SetTitle(negativeTitle_);
    const bool hasNegative = static_cast<bool>(negativeAction);
    // With no negative action and m_cancelButton false this gives (true, false, true), so the
    // player still has a way out besides confirming.
    ShowButtons(true, hasNegative, m_cancelButton || !hasNegative);
    positive_ = std::move(positiveAction);
    negative_ = std::move(negativeAction);
    // The buttons get copies, while the fields serve presses made without a button component. An
    // empty negative action also clears the one left by an earlier message.
    if (positiveButton) positiveButton->action = positive_;
    if (negativeButton) negativeButton->action = negative_;
    Open();
}

void PopUpMsg::MessageNoButton(const std::string& titleLocalize, const std::string& descriptionLocalize,
                               const std::string& replacement, bool localize) {
    if (localize) ShowTexts(Custom::GetLocalizeStr(titleLocalize, ""), Custom::GetLocalizeStr(descriptionLocalize, replacement));
    else ShowTexts(titleLocalize, descriptionLocalize);
    ShowButtons(false, false, true);
    Open();
}

void PopUpMsg::ShowTexts(const std::string& title, const std::string& text) {
    title_ = title;
    text_ = text;
    if (titleLabel) titleLabel->setText(title_);
    if (descrption) descrption->setText(text_);
}

void PopUpMsg::ShowButtons(bool positive, bool negative, bool cancel) {
    positiveShown_ = positive;
    negativeShown_ = negative;
    cancelShown_ = cancel;
    if (positiveButton) positiveButton->gameObject()->SetActive(positive);
    if (negativeButton) negativeButton->gameObject()->SetActive(negative);
    if (cancelButton) cancelButton->SetActive(cancel);
}

void PopUpMsg::Open() {
    if (ScaleTweener* s = scaleTweener()) s->Tween(false);
    if (AlphaTweener* a = alphaTweener()) a->Tween();
    if (bg) bg->SetActive(true);
    shown_ = true;
}

void PopUpMsg::Close() {
    if (ScaleTweener* s = scaleTweener()) s->Reverse(-1);
    if (AlphaTweener* a = alphaTweener()) a->Reverse(-1);
    if (bg) bg->SetActive(false);
    shown_ = false;
}

void PopUpMsg::PressPositive() {
    // The button component closes the window and runs its own copy of the action; the lines below
    // serve only when it is unset.
    if (positiveButton) return positiveButton->OnClick();
    Close();
    // The action may open the next pop-up; run a copy.
    if (Action a = positive_) a();
}

void PopUpMsg::PressNegative() {
    if (negativeButton) return negativeButton->OnClick();
    Close();
    if (Action a = negative_) a();
}
