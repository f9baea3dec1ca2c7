/*
 * Wraps POSIX file calls so that a write counts as done only after its flush and close succeed.
 * Callers get false and a reason in why, built from errno right after the failing call. The
 * checksum is separate and touches no file.
 */
#include "engine/save/SaveFileIo.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace save_io {

namespace {

constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        // Eight shift steps per byte value: 128 shifts down to 1 in seven steps, and the eighth
        // yields 0xEDB88320.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write() may accept only part of the data: after 60 of 100 bytes, the loop goes on with
        // the remaining 40.
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

uint32_t Crc32(std::string_view bytes) {
    // Inverted again at the end, so empty input gives 0.
    uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) c = kCrcTable[(c ^ static_cast<uint8_t>(ch)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool WriteSynced(const std::filesystem::path& path, std::string_view bytes, std::string& why) {
    // An existing file loses its contents as soon as this succeeds, even if a later step fails.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = Errno("open");
        return false;
    }
    const char* step = nullptr;
    if (!WriteAll(fd, bytes.data(), bytes.size()))
        step = "write";
    else if (::fsync(fd) != 0)
        step = "fsync";
    // The reason is captured before close() and unlink(), which can change errno.
    if (step) why = Errno(step);
    if (::close(fd) != 0 && !step) {
        step = "close";
        why = Errno(step);
    }
    if (!step) return true;
    ::unlink(path.c_str());
    return false;
}

bool SyncDirectory(const std::filesystem::path& dir, std::string& why) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = Errno("open folder");
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok) why = Errno("fsync folder");
    ::close(fd);
    return ok;
}

bool ReadWhole(const std::filesystem::path& path, size_t maxSize, std::string& out, bool& missing, std::string& why) {
    missing = false;
    // Non-blocking, so a FIFO in the file's place cannot stall the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A missing file sets both missing and why, so callers should test missing first.
    if (fd < 0) {
        missing = errno == ENOENT;
        why = Errno("open");
        return false;
    }
    struct stat st {};
    bool usable = false;
    if (::fstat(fd, &st) != 0)
        why = Errno("fstat");
    else if (!S_ISREG(st.st_mode))
        why = "not a regular file";
    else if (static_cast<uint64_t>(st.st_size) > maxSize)
        why = "file too large";
    else
        usable = true;
    if (!usable) {
        ::close(fd);
        return false;
    }
    ReadUpTo(fd, static_cast<size_t>(st.st_size), out);
    ::close(fd);
    return true;
}

void ReadUpTo(int fd, size_t size, std::string& out) {
    out.assign(size, '\0');
    size_t got = 0;
    while (got < out.size()) {
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    // Drops the unused zero bytes when the file ended early, for example because it shrank after
    // fstat.
    out.resize(got);
}

}  // namespace save_io
