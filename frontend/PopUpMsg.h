#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"

/// The modal pop-up: a title, a text and up to three buttons (positive, negative, cancel) whose
/// press runs its action. Reached through its single instance. It keeps the message it was last
/// given (texts, button titles, which buttons show, the actions); its window, drawn with the UI
/// kit, arrives with the menus.
class PopUpMsg : public Behaviour {
public:
    using Action = std::function<void()>;
    static inline PopUpMsg* Instance = nullptr;

    /// Shows a question; a second call replaces the first, actions included. With `localize` the
    /// texts go through the localisation (the replacement into the text only); an empty button
    /// title reads "CONFIRM" / "CANCEL". The negative button shows only with a negative action,
    /// the cancel button when asked for or when there is no negative action.
    void Message(const std::string& titleLocalize, const std::string& descriptionLocalize,
                 const std::string& replacement, Action positiveAction, Action negativeAction, bool localize,
                 const std::string& positiveButtonTitle, const std::string& negativeButtonTitle, bool m_cancelButton);
    /// Hides the pop-up.
    void Close() { shown_ = false; }
    /// A button press: closes the pop-up, then runs that button's action when it has one.
    void PressPositive();
    void PressNegative();

    bool shown() const { return shown_; }
    const std::string& title() const { return title_; }
    const std::string& text() const { return text_; }
    const std::string& positiveTitle() const { return positiveTitle_; }
    const std::string& negativeTitle() const { return negativeTitle_; }
    bool negativeShown() const { return negativeShown_; }
    bool cancelShown() const { return cancelShown_; }

protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

private:
    bool shown_ = false;
    std::string title_, text_, positiveTitle_, negativeTitle_;
    bool negativeShown_ = false;
    bool cancelShown_ = false;
    Action positive_, negative_;
};
