/*
 * Joins file, field and reason into the one line that what() returns, and keeps the three parts
 * for callers.
 */
#include "foundation/ContentError.h"

#include <utility>

namespace {
std::string Compose(const std::string& file, const std::string& field, const std::string& reason) {
    return field.empty() ? file + ": " + reason : file + ": " + field + ": " + reason;
}
}  // namespace

// The base is initialised first, so Compose reads the strings before they are moved.
ContentError::ContentError(std::string file, std::string field, std::string reason)
    : std::runtime_error(Compose(file, field, reason)),
      file_(std::move(file)),
      field_(std::move(field)),
      reason_(std::move(reason)) {}
