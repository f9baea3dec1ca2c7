#include "frontend/TopMsgUI.h"

#include "engine/core/Log.h"
#include "foundation/Custom.h"

void TopMsgUI::Message(TopMsgType msgType, const std::string& title, const std::string& msg,
                       const std::string& replacement, bool hide) {
    (void)title;
    (void)hide;
    shownType_ = msgType;
    shownText_ = Custom::GetLocalizeStr(msg, replacement);
    Log::Info(std::string(msgType == TopMsgType::Error ? "[message:error] " : "[message] ") + shownText_);
}
