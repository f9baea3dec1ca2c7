#pragma once
#include <stdexcept>
#include <string>

/// A content file that cannot be used: names the file, the field (a path such as
/// "vehicles[2].upgrades[0].price", empty for the whole file) and the reason.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string field, std::string reason);

    const std::string& file() const { return file_; }
    const std::string& field() const { return field_; }
    const std::string& reason() const { return reason_; }

private:
    std::string file_, field_, reason_;
};
