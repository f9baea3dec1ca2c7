#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class AlphaTweener;
class GameObject;
class PopUpMsgButton;
class ScaleTweener;
class TextLabel;

/// The modal pop-up: a title, a text and up to three buttons (positive, negative, cancel) over a
/// dimming background; the pressed button closes it and runs its action. Reached through its
/// single instance. It grows and fades in through the first scale and alpha tweeners among its
/// children, and keeps what it shows (texts, button titles, which buttons show) for tests.
class PopUpMsg : public Behaviour {
public:
    using Action = std::function<void()>;
    static inline PopUpMsg* Instance = nullptr;

    Ref<GameObject> cancelButton;
    /// The dimming background, switched on while the pop-up shows.
    Ref<GameObject> bg;
    /// The title's label (the title text itself reads through title()).
    Ref<TextLabel> titleLabel;
    Ref<TextLabel> descrption;
    Ref<PopUpMsgButton> positiveButton;
    Ref<PopUpMsgButton> negativeButton;

    /// Shows a question; a second call replaces the first, actions included. With `localize` the
    /// texts go through the localisation (the replacement into the text only); an empty button
    /// title reads "CONFIRM" / "CANCEL". The negative button shows only with a negative action,
    /// the cancel button when asked for or when there is no negative action.
    void Message(const std::string& titleLocalize, const std::string& descriptionLocalize,
                 const std::string& replacement, Action positiveAction, Action negativeAction, bool localize,
                 const std::string& positiveButtonTitle, const std::string& negativeButtonTitle, bool m_cancelButton);
    /// A notice with only the cancel button (the replacement applies only with `localize`).
    void MessageNoButton(const std::string& titleLocalize, const std::string& descriptionLocalize,
                         const std::string& replacement, bool localize);
    /// Shrinks and fades the pop-up away and switches the background off.
    void Close();
    /// A button press: closes the pop-up, then runs that button's action when it has one.
    void PressPositive();
    void PressNegative();

    bool shown() const { return shown_; }
    const std::string& title() const { return title_; }
    const std::string& text() const { return text_; }
    const std::string& positiveTitle() const { return positiveTitle_; }
    const std::string& negativeTitle() const { return negativeTitle_; }
    bool positiveShown() const { return positiveShown_; }
    bool negativeShown() const { return negativeShown_; }
    bool cancelShown() const { return cancelShown_; }

    bool takesStepCallbacks() const override { return false; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

private:
    void ShowTexts(const std::string& title, const std::string& text);
    void ShowButtons(bool positive, bool negative, bool cancel);
    /// Grows and fades in, background on.
    void Open();
    ScaleTweener* scaleTweener();
    AlphaTweener* alphaTweener();

    bool shown_ = false;
    std::string title_, text_, positiveTitle_, negativeTitle_;
    bool positiveShown_ = false;
    bool negativeShown_ = false;
    bool cancelShown_ = false;
    Action positive_, negative_;
    Ref<ScaleTweener> scale_;
    Ref<AlphaTweener> alpha_;
    bool tweenersFound_ = false;
};
