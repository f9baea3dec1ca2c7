#include "engine/save/SaveStore.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[4] = {'R', 'S', 'A', 'V'};

constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

uint32_t Crc32(std::string_view bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) c = kCrcTable[(c ^ static_cast<uint8_t>(ch)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

uint32_t LoadU32(const char* p) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(p[i])) << (8 * i);
    return v;
}

fs::path DefaultDataDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "rally";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/rally";
    return fs::path("rally-data");
}

std::unique_ptr<SaveStore>& MainSlot() {
    static std::unique_ptr<SaveStore> store;
    return store;
}

}  // namespace

SaveStore::SaveStore(fs::path dataDirectory) : dir_(std::move(dataDirectory) / "saves") {}

SaveStore& SaveStore::Main() {
    auto& slot = MainSlot();
    if (!slot) slot = std::make_unique<SaveStore>(DefaultDataDirectory());
    return *slot;
}

void SaveStore::SetMainDataDirectory(const fs::path& dataDirectory) { Main().SetDataDirectory(dataDirectory); }

void SaveStore::SetDataDirectory(const fs::path& dataDirectory) { dir_ = dataDirectory / "saves"; }

bool SaveStore::IsValidKey(std::string_view key) {
    if (key.empty() || key.size() > 100) return false;
    for (char c : key) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-';
        if (!ok) return false;
    }
    return true;
}

fs::path SaveStore::PathOf(std::string_view key) const { return dir_ / (std::string(key) + ".sav"); }

fs::path SaveStore::QuarantinePathOf(std::string_view key, int copy) const {
    std::string name = std::string(key) + ".bad";
    if (copy > 1) name += "." + std::to_string(copy);
    return dir_ / name;
}

bool SaveStore::Exists(std::string_view key) const {
    if (!IsValidKey(key)) return false;
    std::error_code ec;
    return fs::is_regular_file(PathOf(key), ec);
}

SaveResult SaveStore::Delete(std::string_view key) {
    if (!IsValidKey(key)) return SaveResult::Failure(SaveStatus::InvalidKey, "invalid save key");
    std::error_code ec;
    fs::remove(PathOf(key), ec);
    if (ec) return SaveResult::Failure(SaveStatus::IoError, "cannot delete \"" + std::string(key) + "\": " + ec.message());
    return SaveResult::Success();
}

SaveWriter SaveStore::OpenWriter(std::string_view key) {
    if (!IsValidKey(key))
        return SaveWriter(this, std::string(key), SaveResult::Failure(SaveStatus::InvalidKey, "invalid save key"));
    return SaveWriter(this, std::string(key), SaveResult::Success());
}

SaveReader SaveStore::OpenReader(std::string_view key) {
    if (!IsValidKey(key))
        return SaveReader(this, std::string(key), SaveResult::Failure(SaveStatus::InvalidKey, "invalid save key"));
    return SaveReader(this, std::string(key), SaveResult::Success());
}

SaveResult SaveStore::Commit(std::string_view key, SaveValueKind kind, std::string_view payload) {
    const std::string name(key);
    if (!IsValidKey(key)) return SaveResult::Failure(SaveStatus::InvalidKey, "invalid save key");
    if (payload.size() > kMaxFileSize - kHeaderSize)
        return SaveResult::Failure(SaveStatus::IoError, "value of \"" + name + "\" is too large to save");

    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) {
        Log::Error("save \"" + name + "\": cannot create " + dir_.string() + ": " + ec.message());
        return SaveResult::Failure(SaveStatus::IoError, ec.message());
    }

    std::string file;
    file.reserve(kHeaderSize + payload.size());
    file.append(kMagic, 4);
    SaveEncoder head;
    head.Unsigned(kFormatVersion, 2);
    head.U8(static_cast<uint8_t>(kind));
    head.U8(0);
    head.Unsigned(payload.size(), 4);
    head.Unsigned(Crc32(payload), 4);
    file += head.bytes();
    file.append(payload.data(), payload.size());

    const fs::path finalPath = PathOf(key);
    const fs::path tmpPath = dir_ / (name + ".sav.tmp");
    auto fail = [&](const std::string& why) {
        ::unlink(tmpPath.c_str());
        Log::Error("save \"" + name + "\" failed: " + why);
        return SaveResult::Failure(SaveStatus::IoError, why);
    };

    int fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail(Errno("open"));
    if (!WriteAll(fd, file.data(), file.size())) {
        std::string why = Errno("write");
        ::close(fd);
        return fail(why);
    }
    if (::fsync(fd) != 0) {
        std::string why = Errno("fsync");
        ::close(fd);
        return fail(why);
    }
    if (::close(fd) != 0) return fail(Errno("close"));
    if (::rename(tmpPath.c_str(), finalPath.c_str()) != 0) return fail(Errno("rename"));
    // Make the rename itself durable.
    int dirFd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return SaveResult::Success();
}

SaveResult SaveStore::ReadPayload(std::string_view key, SaveValueKind kind, std::string& payload) {
    const std::string name(key);
    if (!IsValidKey(key)) return SaveResult::Failure(SaveStatus::InvalidKey, "invalid save key");
    const fs::path path = PathOf(key);
    // Non-blocking, so a FIFO or device in the file's place cannot stall the open; fstat then
    // tells what it is. Reads of a regular file are unaffected by the flag.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return SaveResult::Failure(SaveStatus::Missing, "no save file for \"" + name + "\"");
        return SaveResult::Failure(SaveStatus::IoError, Errno("open"));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const std::string why = Errno("fstat");
        ::close(fd);
        return SaveResult::Failure(SaveStatus::IoError, why);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Quarantine(key, "not a regular file");
    }
    if (static_cast<uint64_t>(st.st_size) > kMaxFileSize) {
        ::close(fd);
        return Quarantine(key, "file of " + std::to_string(st.st_size) + " bytes is larger than any save");
    }
    std::string file(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    while (got < file.size()) {
        ssize_t n = ::read(fd, file.data() + got, file.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    file.resize(got);

    if (file.size() < kHeaderSize) return Quarantine(key, "file shorter than its header");
    if (std::memcmp(file.data(), kMagic, 4) != 0) return Quarantine(key, "not a save file");
    const uint16_t version = static_cast<uint16_t>(static_cast<uint8_t>(file[4]) | (static_cast<uint8_t>(file[5]) << 8));
    if (version != kFormatVersion) return Quarantine(key, "unknown format version " + std::to_string(version));
    const auto stored = static_cast<SaveValueKind>(static_cast<uint8_t>(file[6]));
    if (stored != kind)
        return Quarantine(key, "file holds value kind " + std::to_string(static_cast<int>(stored)) + ", asked for " +
                                   std::to_string(static_cast<int>(kind)));
    const uint32_t length = LoadU32(file.data() + 8);
    if (length != file.size() - kHeaderSize)
        return Quarantine(key, "payload is " + std::to_string(file.size() - kHeaderSize) + " bytes, header says " +
                                   std::to_string(length));
    std::string_view body(file.data() + kHeaderSize, length);
    if (Crc32(body) != LoadU32(file.data() + 12)) return Quarantine(key, "checksum mismatch");
    payload.assign(body);
    return SaveResult::Success();
}

SaveResult SaveStore::Quarantine(std::string_view key, const std::string& why) {
    const std::string name(key);
    // The first free copy name; the rename itself refuses to replace, so an earlier copy is never
    // overwritten even if one appears meanwhile.
    const fs::path from = PathOf(key);
    fs::path to;
    int error = 0;
    for (int copy = 1;; ++copy) {
        to = QuarantinePathOf(key, copy);
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) break;
        error = errno;
        if (error == EINVAL || error == ENOSYS) {
            // A file system without no-replace renames: check, then rename.
            std::error_code ec;
            if (fs::exists(fs::symlink_status(to, ec))) continue;
            error = ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
            break;
        }
        if (error != EEXIST) break;
        error = 0;
    }
    std::string text = "save file \"" + name + "\" could not be read (" + why + ")";
    text += error ? "; could not move it aside: " + std::string(std::strerror(error))
                  : "; moved aside as " + to.filename().string();
    Log::Warning(text);
    return SaveResult::Failure(SaveStatus::Corrupt, text);
}

// Skeleton: transactions follow.
void SaveStore::BeginTransaction() { ++transactionDepth_; }
SaveResult SaveStore::CommitTransaction() {
    if (transactionDepth_ > 0) --transactionDepth_;
    return SaveResult::Success();
}
void SaveStore::AbandonTransaction() {
    if (transactionDepth_ > 0) --transactionDepth_;
}
SaveResult SaveStore::RecoverJournal() { return SaveResult::Success(); }
