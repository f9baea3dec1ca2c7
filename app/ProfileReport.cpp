/*
 * Builds the profile report by walking the key table and asking the user object for each key's
 * state and value; ordered_json keeps insertion order, so the order of the assignments is the
 * order of the printed members.
 */
#include "app/ProfileReport.h"

#include "profile/UserBase.h"

nlohmann::ordered_json ProfileReport::Build(const UserBase& user, const std::filesystem::path& dataDirectory) {
    nlohmann::ordered_json keys = nlohmann::ordered_json::array();
    for (const std::string& key : UserBase::ProfileKeys()) {
        nlohmann::ordered_json entry;
        entry["key"] = key;
        entry["state"] = UserBase::KeyStateName(user.keyState(key));
        entry["value"] = user.KeyValueJson(key);
        keys.push_back(std::move(entry));
    }
    nlohmann::ordered_json out;
    out["dataDirectory"] = dataDirectory.string();
    out["keys"] = std::move(keys);
    return out;
}
