#pragma once
// The file-system steps the save store is built from: checksums, whole-file writes that are
// flushed before they return, folder flushes. Every failure comes back as a readable reason.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace save_io {

/// CRC-32 (the zlib polynomial) of `bytes`.
uint32_t Crc32(std::string_view bytes);

/// The reason of the last failed call: "<what>: <strerror(errno)>".
std::string Errno(const char* what);

/// Creates or truncates `path`, writes `bytes` and flushes them to the disk. On failure the
/// partial file is removed and `why` holds the reason.
bool WriteSynced(const std::filesystem::path& path, std::string_view bytes, std::string& why);

/// Flushes the folder's entries (creations, renames, removals) to the disk.
bool SyncDirectory(const std::filesystem::path& dir, std::string& why);

/// Reads up to `size` bytes of an open file into `out` (shorter when the file ends first).
void ReadUpTo(int fd, size_t size, std::string& out);

/// Reads a whole regular file of at most `maxSize` bytes. Missing: false with `missing` set;
/// anything else that is not a readable regular file: false with `why`.
bool ReadWhole(const std::filesystem::path& path, size_t maxSize, std::string& out, bool& missing, std::string& why);

}  // namespace save_io
