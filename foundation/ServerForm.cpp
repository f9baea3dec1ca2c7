/*
 * Turns the collected fields into a signed POST request. ToWebForm builds the JSON first and signs
 * second, because GetToken signs whatever text GetForm last left in fieldsJson.
 */
#include "foundation/ServerForm.h"

#include <atomic>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/JsonWriter.h"
#include "engine/net/ServerToken.h"

const std::string& ServerForm::GetForm() {
    JsonWriter w;
    w.BeginObject();
    for (const auto& [key, encoded] : formFields) {
        w.Key(key);
        // The value was already encoded when it was added, so it goes in as it is; encoding it
        // again would quote text twice.
        w.Raw(encoded);
    }
    w.EndObject();
    fieldsJson = w.Take();
    return fieldsJson;
}

std::string ServerForm::GetToken(std::string_view serverSignature) const {
    return ServerToken::Sign(fieldsJson, serverSignature);
}

HttpForm ServerForm::ToWebForm(std::string_view serverSignature) {
    HttpForm form;
    form.AddField("data", GetForm());
    form.AddField("token", GetToken(serverSignature));
    return form;
}

std::shared_ptr<HttpRequest> ServerForm::Send(std::string_view path, std::string_view serverSignature,
                                              Custom::DebugType debugType) {
    if (serverSignature.empty()) {
        static std::atomic<bool> noted{false};
        // exchange returns the previous value, so one caller alone sees false and logs, even
        // across threads.
        if (!noted.exchange(true))
            Log::Warning(std::string("no signing key is set: requests to the game server are not sent (") +
                         Custom::DebugTypeName(debugType) + ")");
        return nullptr;
    }
    return HttpClient::Main().PostForm(HttpClient::Url(path), ToWebForm(serverSignature));
}
