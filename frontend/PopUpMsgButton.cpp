#include "frontend/PopUpMsgButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "frontend/PopUpMsg.h"

void PopUpMsgButton::SetTitle(const std::string& title) {
    if (TextLabel* l = GetComponentInChildren<TextLabel>(true)) l->setText(title);
}

void PopUpMsgButton::OnClick() {
    if (PopUpMsg::Instance) PopUpMsg::Instance->Close();
    // A copy: the action may give this button the next message's action.
    if (std::function<void()> a = action) a();
}
