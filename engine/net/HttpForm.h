#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// An ordinary URL-encoded web form: named text fields, sent in the order they were added.
class HttpForm {
public:
    /// Appends a field (UTF-8 name and value).
    void AddField(std::string name, std::string value);
    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
    /// The body "name=value&..." with names and values percent-encoded.
    std::string Encode() const;
    /// Percent-encodes UTF-8 bytes for a form: A-Z a-z 0-9 * - . _ kept, space as '+',
    /// every other byte as %XX (uppercase hex).
    static std::string PercentEncode(std::string_view text);
    /// Reverses PercentEncode (also accepts lowercase hex); a malformed escape is kept as text.
    static std::string PercentDecode(std::string_view text);

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};
