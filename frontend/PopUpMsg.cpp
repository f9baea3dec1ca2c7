#include "frontend/PopUpMsg.h"

#include <utility>

#include "foundation/Custom.h"

void PopUpMsg::Message(const std::string& titleLocalize, const std::string& descriptionLocalize,
                       const std::string& replacement, Action positiveAction, Action negativeAction, bool localize,
                       const std::string& positiveButtonTitle, const std::string& negativeButtonTitle,
                       bool m_cancelButton) {
    title_ = localize ? Custom::GetLocalizeStr(titleLocalize, "") : titleLocalize;
    text_ = localize ? Custom::GetLocalizeStr(descriptionLocalize, replacement) : descriptionLocalize;
    auto buttonTitle = [&](const std::string& t, const char* fallback) {
        if (t.empty()) return std::string(fallback);
        return localize ? Custom::GetLocalizeStr(t, "") : t;
    };
    positiveTitle_ = buttonTitle(positiveButtonTitle, "CONFIRM");
    negativeTitle_ = buttonTitle(negativeButtonTitle, "CANCEL");
    negativeShown_ = static_cast<bool>(negativeAction);
    cancelShown_ = m_cancelButton || !negativeAction;
    positive_ = std::move(positiveAction);
    negative_ = std::move(negativeAction);
    shown_ = true;
}

void PopUpMsg::PressPositive() {
    Close();
    // The action may open the next pop-up; run a copy.
    if (Action a = positive_) a();
}

void PopUpMsg::PressNegative() {
    Close();
    if (Action a = negative_) a();
}
