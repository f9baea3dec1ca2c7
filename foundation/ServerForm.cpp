#include "foundation/ServerForm.h"

#include "engine/net/JsonWriter.h"
#include "engine/net/ServerToken.h"

const std::string& ServerForm::GetForm() {
    JsonWriter w;
    w.BeginObject();
    for (const auto& [key, encoded] : formFields) {
        w.Key(key);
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
