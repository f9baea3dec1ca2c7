// The game-state layer's checks of the game server's replies.
#include <algorithm>

#include "engine/net/HttpRequest.h"
#include "engine/net/ServerJson.h"
#include "engine/net/ServerToken.h"
#include "foundation/GameBase.h"
#include "foundation/Strings.h"
#include "frontend/TopMsgUI.h"

// The empty object is static so that the returned reference stays valid when there is no data.
// Otherwise the reference points into this response and must not outlive it.
const nlohmann::ordered_json& ServerResponse::Data() const {
    static const nlohmann::ordered_json kEmpty = nlohmann::ordered_json::object();
    return data ? *data : kEmpty;
}

// The checks run from the outside in: connection, then body, then error codes, so a body is
// examined only when the request got through. An empty body is logged but shows no message, even
// with showMsg.
bool GameBase::CheckWWError(const HttpRequest& request, Custom::DebugType debugType, bool showMsg,
                            bool includeServerError) {
    if (request.networkError()) {
        if (showMsg && TopMsgUI::Instance)
            TopMsgUI::Instance->Message(TopMsgType::Error, "CONNECTION ERROR", "Please check your internet connection.");
        Custom::DebugLog("SUNUCUYA ERISIM YOK: " + request.error(), debugType);
        return true;
    }
    if (request.body().empty()) {
        Custom::DebugLog("SUNUCUDAN BOS CEVAP GELDI!!!", debugType);
        return true;
    }
    return includeServerError && CheckServerError(request.body(), debugType, showMsg);
}

// The body must equal a code exactly; a code inside a longer reply does not match. A code without
// a message text is still logged and still returns true.
bool GameBase::CheckServerError(const std::string& body, Custom::DebugType debugType, bool showErrMsg) {
    const auto& codes = Strings::serverErrors();
    if (std::find(codes.begin(), codes.end(), body) == codes.end()) return false;
    const std::string msg = Strings::GetServerErrorMsg(body);
    if (showErrMsg && !msg.empty() && TopMsgUI::Instance) TopMsgUI::Instance->Message(TopMsgType::Error, "WARNING", msg);
    Custom::DebugLog(body, debugType);
    return true;
}

std::optional<ServerResponse> GameBase::GetServerResponseObj(const std::string& body) {
    std::string error;
    std::optional<nlohmann::ordered_json> j = ServerJson::Parse(body, &error);
    // Valid JSON such as an array parses without an error text, so the reason for the log is
    // supplied here.
    if (j && !j->is_object()) error = "the reply is not a JSON object";
    if (!j || !j->is_object()) {
        Custom::DebugLog("SUNUCU CEVABINI ALIRKEN HATA OLUŞTU: " + error, Custom::DebugType::None);
        return std::nullopt;
    }
    // A field that is absent or of the wrong type leaves its optional empty and does not fail the
    // parse. A reply of {"data": 5} therefore returns a response without data, which
    // CheckServerHandshake then refuses.
    ServerResponse response;
    if (auto it = j->find("data"); it != j->end())
        response.data = it->is_object() ? std::optional<nlohmann::ordered_json>(*it) : std::nullopt;
    if (auto it = j->find("token"); it != j->end())
        response.token = it->is_string() ? std::optional<std::string>(it->get<std::string>()) : std::nullopt;
    return response;
}

bool GameBase::CheckServerHandshake(const ServerResponse& response, Custom::DebugType debugType) const {
    const std::string& key = serverSignature();
    // Without the deployment's key nothing the server says can be trusted.
    if (key.empty() || !response.token || !response.data) {
        Custom::DebugLog("SUNUCU CEVABI DOGRULANAMADI", debugType);
        return false;
    }
    // Both optionals may be dereferenced only because the check above has returned for empty ones.
    // An empty data object counts as present and still goes through the signature check.
    if (ServerToken::VerifyReply(*response.data, key, *response.token)) return true;
    Custom::DebugLog("SUNUCU CEVABI DOGRULANAMADI", debugType);
    return false;
}
