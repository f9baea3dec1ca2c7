#pragma once
#include <string>

/// Outcome of a save-store operation.
enum class SaveStatus {
    Ok,          ///< Done.
    Missing,     ///< The key has no file (never an error for callers that apply a default).
    Corrupt,     ///< The file could not be decoded; it was moved aside as "<key>.bad" (or ".bad.N").
    IoError,     ///< The file system refused (disk full, permissions, interrupted write).
    InvalidKey,  ///< The key is empty or holds a character outside A-Z, a-z, 0-9, '_' and '-'.
    Misuse,      ///< The writer or reader was used wrongly (second value, released handle).
};

/// Status plus a readable reason for anything but Ok.
struct SaveResult {
    SaveStatus status = SaveStatus::Ok;
    std::string error;

    bool ok() const { return status == SaveStatus::Ok; }
    explicit operator bool() const { return ok(); }
    static SaveResult Success() { return {}; }
    static SaveResult Failure(SaveStatus s, std::string why) { return {s, std::move(why)}; }
};
