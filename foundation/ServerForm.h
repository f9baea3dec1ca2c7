#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/HttpForm.h"
#include "engine/net/ServerJson.h"
#include "foundation/Custom.h"

class HttpRequest;

/// The values of one signed request to the game server. They travel as one JSON text in the
/// form field "data" (members in the order they were added, in the server's dialect), signed by
/// "token": the SHA-256 of that text followed by the signing key.
class ServerForm {
public:
    /// Adds a named value (text, number, bool, record, list, ...); each key once per form.
    template <class T>
    void AddField(std::string key, const T& value) {
        formFields.emplace_back(std::move(key), ServerJson::Encode(value));
    }

    /// Encodes the fields as one JSON object, keeps the text in fieldsJson and returns it.
    const std::string& GetForm();
    /// The SHA-256 hex of fieldsJson followed by the key (GetForm must have run).
    std::string GetToken(std::string_view serverSignature) const;
    /// The web form of the request: "data" = GetForm(), then "token" = GetToken(key).
    HttpForm ToWebForm(std::string_view serverSignature);
    /// POSTs the signed form to the game server's base address followed by `path`. Without a
    /// signing key nothing is sent and null is returned (the log says so once per run; the key
    /// itself is never logged).
    std::shared_ptr<HttpRequest> Send(std::string_view path, std::string_view serverSignature,
                                      Custom::DebugType debugType);

    /// The fields, each with its value already encoded.
    std::vector<std::pair<std::string, std::string>> formFields;
    /// The JSON text last produced by GetForm.
    std::string fieldsJson;
};
