/*
 * Keeps each key's value in its own checksummed file and applies changes of several keys through a
 * journal. With no transaction open, Commit() and Delete() go straight to disk; otherwise they
 * fill staged_, which WriteStaged() puts on disk when the outermost level closes. Reads look in
 * staged_ first, then on disk, and both sources pass through CheckFile(), which quarantines what
 * fails. journalPending_ ties the write paths to recovery: while it is set, a write must first get
 * RecoverJournal() to finish the earlier change.
 */
#include "engine/save/SaveStore.h"

#include <algorithm>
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
#include "engine/save/SaveFileIo.h"
#include "engine/save/SaveJournal.h"

namespace fs = std::filesystem;
using save_io::Crc32;
using save_io::Errno;

namespace {

constexpr char kMagic[4] = {'R', 'S', 'A', 'V'};

// Builds the value lowest byte first, so the result does not depend on the host's byte order or on
// the alignment of p. The inner cast to uint8_t keeps a char of 0x80 or above from sign-extending
// into the higher bytes. Hex bytes 10 01 00 00 give 16 + 256 = 272.
uint32_t LoadU32(const char* p) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(p[i])) << (8 * i);
    return v;
}

// A variable that is set but empty counts as unset. With neither usable, the folder is relative to
// the working directory.
fs::path DefaultDataDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "rally";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/rally";
    return fs::path("rally-data");
}

// The slot holds a pointer rather than a store, so nothing is built, and no directory recovered,
// until Main() or SetMainDataDirectory() decides which directory to use.
std::unique_ptr<SaveStore>& MainSlot() {
    static std::unique_ptr<SaveStore> store;
    return store;
}

}  // namespace

// The other members have their default initialisers applied before the body runs, so recovery
// starts with no transaction open and can set journalPending_ itself.
SaveStore::SaveStore(fs::path dataDirectory) : dir_(std::move(dataDirectory) / "saves") { RecoverJournal(); }

SaveStore& SaveStore::Main() {
    auto& slot = MainSlot();
    if (!slot) slot = std::make_unique<SaveStore>(DefaultDataDirectory());
    return *slot;
}

void SaveStore::SetMainDataDirectory(const fs::path& dataDirectory) {
    // The first call makes the store on that directory, so the default one is never touched.
    auto& slot = MainSlot();
    if (!slot)
        slot = std::make_unique<SaveStore>(dataDirectory);
    else
        slot->SetDataDirectory(dataDirectory);
}

void SaveStore::SetDataDirectory(const fs::path& dataDirectory) {
    dir_ = dataDirectory / "saves";
    // The flag described a journal in the previous folder; recovery sets it again for the new one.
    journalPending_ = false;
    RecoverJournal();
}

// The accepted set has no '/' and no '.', so a key can neither leave the folder nor collide with
// the suffixes the store appends. The path builders do not check keys themselves; callers must do
// it first.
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

// Copy 1 has no number: key "a" gives "a.bad" for copy 1 and "a.bad.2" for copy 2.
fs::path SaveStore::QuarantinePathOf(std::string_view key, int copy) const {
    std::string name = std::string(key) + ".bad";
    if (copy > 1) name += "." + std::to_string(copy);
    return dir_ / name;
}

bool SaveStore::Exists(std::string_view key) const {
    if (!IsValidKey(key)) return false;
    if (transactionDepth_ > 0) {
        // A staged entry decides the answer alone: a staged delete reports false even while the
        // old file is still on disk.
        if (auto it = staged_.find(std::string(key)); it != staged_.end()) return it->second.has_value();
    }
    std::error_code ec;
    return fs::is_regular_file(PathOf(key), ec);
}

SaveResult SaveStore::Delete(std::string_view key) {
    if (!IsValidKey(key)) return SaveResult::Failure(SaveStatus::InvalidKey, "invalid save key");
    if (transactionDepth_ > 0) {
        // operator[] adds an empty entry for a key not staged yet, and reset() drops a file staged
        // earlier, so the last change to a key wins. The delete is recorded even if the key has no
        // file, which ApplyJournal() accepts.
        staged_[std::string(key)].reset();
        ++stagings_;
        return SaveResult::Success();
    }
    if (SaveResult pending; journalPending_ && !PendingJournalCleared(pending)) return pending;
    std::error_code ec;
    // fs::remove reports a file that is not there through its return value and leaves ec clear, so
    // deleting a missing key succeeds.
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

// Header offsets, which CheckFile() relies on: magic at 0, version at 4, kind at 6, a zero byte at
// 7, payload length at 8, checksum at 12, payload from 16. A payload of 5 bytes makes a file of
// 21. The length has 4 bytes, which Commit()'s size limit keeps sufficient.
std::string SaveStore::MakeFile(SaveValueKind kind, std::string_view payload) {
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
    return file;
}

SaveResult SaveStore::Commit(std::string_view key, SaveValueKind kind, std::string_view payload) {
    const std::string name(key);
    if (!IsValidKey(key)) return SaveResult::Failure(SaveStatus::InvalidKey, "invalid save key");
    // Compares against the limit less the header, so the finished file stays within what
    // ReadPayload() accepts: at most 67108864 - 16 = 67108848 payload bytes.
    if (payload.size() > kMaxFileSize - kHeaderSize)
        return SaveResult::Failure(SaveStatus::IoError, "value of \"" + name + "\" is too large to save");
    if (transactionDepth_ > 0) {
        // The whole file is staged, header included, so a read inside the transaction goes through
        // the same checks as one from disk.
        staged_[name] = MakeFile(kind, payload);
        ++stagings_;
        return SaveResult::Success();
    }
    // Must come before anything is written: replaying the old journal later could rename a staged
    // file over this save or delete it.
    if (SaveResult pending; journalPending_ && !PendingJournalCleared(pending)) return pending;

    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) {
        Log::Error("save \"" + name + "\": cannot create " + dir_.string() + ": " + ec.message());
        return SaveResult::Failure(SaveStatus::IoError, ec.message());
    }

    const std::string file = MakeFile(kind, payload);
    const fs::path finalPath = PathOf(key);
    // The temporary file sits in the same folder as the target, since rename cannot cross file
    // systems. The old file stays in place until the rename replaces it in one step.
    const fs::path tmpPath = dir_ / (name + ".sav.tmp");
    // Callers build the reason before this runs, so the unlink cannot disturb the errno it was
    // taken from.
    auto fail = [&](const std::string& why) {
        ::unlink(tmpPath.c_str());
        Log::Error("save \"" + name + "\" failed: " + why);
        return SaveResult::Failure(SaveStatus::IoError, why);
    };

    std::string why;
    if (!save_io::WriteSynced(tmpPath, file, why)) return fail(why);
    if (::rename(tmpPath.c_str(), finalPath.c_str()) != 0) return fail(Errno("rename"));
    // Make the rename itself durable.
    save_io::SyncDirectory(dir_, why);
    return SaveResult::Success();
}

SaveResult SaveStore::ReadPayload(std::string_view key, SaveValueKind kind, std::string& payload) {
    const std::string name(key);
    if (!IsValidKey(key)) return SaveResult::Failure(SaveStatus::InvalidKey, "invalid save key");
    if (transactionDepth_ > 0) {
        if (auto it = staged_.find(name); it != staged_.end()) {
            // An empty entry is a staged delete, which hides any file still on disk.
            if (!it->second) return SaveResult::Failure(SaveStatus::Missing, "no save file for \"" + name + "\"");
            const std::string file = *it->second;  // a failed check replaces the staged entry
            return CheckFile(key, kind, file, payload);
        }
    }
    const fs::path path = PathOf(key);
    // Non-blocking, so a FIFO or device in the file's place cannot stall the open; fstat then
    // tells what it is. Reads of a regular file are unaffected by the flag.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Only ENOENT means the key has no file. Other open errors say nothing about the contents,
        // so the file is left where it is instead of being quarantined.
        if (errno == ENOENT) return SaveResult::Failure(SaveStatus::Missing, "no save file for \"" + name + "\"");
        return SaveResult::Failure(SaveStatus::IoError, Errno("open"));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Taken before close(), which may overwrite errno.
        const std::string why = Errno("fstat");
        ::close(fd);
        return SaveResult::Failure(SaveStatus::IoError, why);
    }
    // The type is checked before the size because st_size describes contents only for a regular
    // file here; a directory or FIFO is moved aside.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Quarantine(key, "not a regular file");
    }
    // Checked before reading, so an oversized file never costs a buffer of its size.
    if (static_cast<uint64_t>(st.st_size) > kMaxFileSize) {
        ::close(fd);
        return Quarantine(key, "file of " + std::to_string(st.st_size) + " bytes is larger than any save");
    }
    std::string file;
    save_io::ReadUpTo(fd, static_cast<size_t>(st.st_size), file);
    ::close(fd);
    return CheckFile(key, kind, file, payload);
}

// The order matters: the size check makes the fixed offsets readable, and magic and version
// establish the layout before kind, length and checksum are interpreted. payload is assigned only
// after the last check, so a failure leaves the caller's string unchanged.
SaveResult SaveStore::CheckFile(std::string_view key, SaveValueKind kind, std::string_view file, std::string& payload) {
    if (file.size() < kHeaderSize) return Quarantine(key, "file shorter than its header");
    if (std::memcmp(file.data(), kMagic, 4) != 0) return Quarantine(key, "not a save file");
    // Low byte first: bytes 01 00 give version 1, while 00 01 would give 256 and be refused.
    const uint16_t version = static_cast<uint16_t>(static_cast<uint8_t>(file[4]) | (static_cast<uint8_t>(file[5]) << 8));
    if (version != kFormatVersion) return Quarantine(key, "unknown format version " + std::to_string(version));
    const auto stored = static_cast<SaveValueKind>(static_cast<uint8_t>(file[6]));
    if (stored != kind)
        return Quarantine(key, "file holds value kind " + std::to_string(static_cast<int>(stored)) + ", asked for " +
                                   std::to_string(static_cast<int>(kind)));
    const uint32_t length = LoadU32(file.data() + 8);
    // Exact equality refuses trailing bytes as well as a cut-off file: a 30-byte file must declare
    // 14. The subtraction cannot wrap because the size was checked first.
    if (length != file.size() - kHeaderSize)
        return Quarantine(key, "payload is " + std::to_string(file.size() - kHeaderSize) + " bytes, header says " +
                                   std::to_string(length));
    const std::string_view body = file.substr(kHeaderSize, length);
    if (Crc32(body) != LoadU32(file.data() + 12)) return Quarantine(key, "checksum mismatch");
    payload.assign(body);
    return SaveResult::Success();
}

// Expects a valid key, as the name goes into paths unchecked. It returns Corrupt even when the
// file could not be moved; the text then says so.
SaveResult SaveStore::Quarantine(std::string_view key, const std::string& why) {
    const std::string name(key);
    if (transactionDepth_ > 0) {
        // A staged value that does not read back is dropped as a file on disk would be moved
        // aside: the key reads as missing and the commit removes it.
        if (auto it = staged_.find(name); it != staged_.end() && it->second) {
            it->second.reset();
            const std::string text = "staged save of \"" + name + "\" could not be read (" + why + "); dropped it";
            Log::Warning(text);
            return SaveResult::Failure(SaveStatus::Corrupt, text);
        }
    }
    // The first free copy name; the rename itself refuses to replace, so an earlier copy is never
    // overwritten even if one appears meanwhile.
    const fs::path from = PathOf(key);
    fs::path to;
    int error = 0;
    // Tries copies in order: with "a.bad" and "a.bad.2" present, the first two renames fail with
    // EEXIST and the third creates "a.bad.3".
    for (int copy = 1;; ++copy) {
        to = QuarantinePathOf(key, copy);
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) break;
        error = errno;
        if (error == EINVAL || error == ENOSYS) {
            // A file system without no-replace renames: check, then rename.
            std::error_code ec;
            // symlink_status does not follow links, so a dangling link also counts as taking the
            // name.
            if (fs::exists(fs::symlink_status(to, ec))) continue;
            error = ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
            break;
        }
        // Only a taken name is worth another number; any other error would repeat for each copy
        // and the loop would not end.
        if (error != EEXIST) break;
        // Cleared so that a later success is not reported as a failed move.
        error = 0;
    }
    std::string text = "save file \"" + name + "\" could not be read (" + why + ")";
    text += error ? "; could not move it aside: " + std::string(std::strerror(error))
                  : "; moved aside as " + to.filename().string();
    Log::Warning(text);
    return SaveResult::Failure(SaveStatus::Corrupt, text);
}

// Transactions.

fs::path SaveStore::StagedPathOf(std::string_view key) const { return dir_ / (std::string(key) + ".sav.txn"); }

// levelMarks_ holds one entry per open level, so its size matches transactionDepth_; commit and
// abandon each pop one.
void SaveStore::BeginTransaction() {
    ++transactionDepth_;
    levelMarks_.push_back(stagings_);
}

SaveResult SaveStore::CommitTransaction() {
    if (transactionDepth_ == 0) return SaveResult::Failure(SaveStatus::Misuse, "no save transaction is open");
    levelMarks_.pop_back();
    // An inner commit leaves staged_ untouched, so its changes share the fate of the outermost
    // level. It returns Ok even if failure_ is already set; the outermost commit reports that.
    if (--transactionDepth_ > 0) return SaveResult::Success();

    SaveResult result = failure_.empty() ? WriteStaged() : SaveResult::Failure(SaveStatus::Misuse, failure_);
    if (!failure_.empty()) Log::Warning("save transaction not written: " + failure_);
    // Cleared on success and failure alike, so the next transaction starts empty. stagings_ keeps
    // counting, because only its difference from a mark matters.
    staged_.clear();
    failure_.clear();
    return result;
}

void SaveStore::AbandonTransaction() {
    if (transactionDepth_ == 0) return;
    const uint64_t mark = levelMarks_.back();
    levelMarks_.pop_back();
    if (--transactionDepth_ > 0) {
        // What the inner level staged cannot be told apart from the rest: the whole change fails.
        if (stagings_ != mark && failure_.empty())
            failure_ = "an inner transaction was abandoned after staging changes";
        return;
    }
    staged_.clear();
    failure_.clear();
}

// The journal's rename is the dividing line. Before it, an error undoes the staged files and is
// returned; after it, the change counts as made, and errors only set journalPending_ and still
// return Ok.
SaveResult SaveStore::WriteStaged() {
    if (staged_.empty()) return SaveResult::Success();
    if (SaveResult pending; journalPending_ && !PendingJournalCleared(pending)) return pending;

    SaveJournal journal;
    // staged_ is a map, so each key appears in the journal once, with its final action.
    for (const auto& [key, file] : staged_) journal.Add(file ? SaveJournal::Action::Write : SaveJournal::Action::Delete, key);

    std::vector<fs::path> written;
    const fs::path journalPath = dir_ / kJournalName;
    const fs::path journalTemp = dir_ / (std::string(kJournalName) + ".tmp");
    // Before the journal is in place nothing is committed: undo and report.
    auto fail = [&](const fs::path& file, const std::string& why) {
        for (const fs::path& p : written) ::unlink(p.c_str());
        ::unlink(journalTemp.c_str());
        const std::string text = file.filename().string() + ": " + why;
        Log::Error("save transaction failed, no key changed: " + text);
        return SaveResult::Failure(SaveStatus::IoError, text);
    };

    std::error_code ec;
    const bool writes = std::any_of(staged_.begin(), staged_.end(), [](const auto& kv) { return kv.second.has_value(); });
    // A change made only of deletes must not create the folder just to remove nothing from it.
    if (!writes && !fs::is_directory(dir_, ec)) return SaveResult::Success();  // nothing to delete
    fs::create_directories(dir_, ec);
    if (ec) return fail(dir_, "cannot create the folder: " + ec.message());
    std::string why;
    // All staged files are flushed before the journal exists, so a journal in place never names a
    // file whose data was still unwritten.
    for (const auto& [key, file] : staged_) {
        if (!file) continue;
        const fs::path path = StagedPathOf(key);
        if (!save_io::WriteSynced(path, *file, why)) return fail(path, why);
        // Listed so that a failure on a later key removes this file too.
        written.push_back(path);
    }
    if (!save_io::WriteSynced(journalTemp, journal.Encode(), why)) return fail(journalTemp, why);
    if (::rename(journalTemp.c_str(), journalPath.c_str()) != 0) return fail(journalPath, Errno("rename"));

    // Committed: the journal is in place. Its flush and the steps after it are retried once;
    // what still fails is left to the recovery, which the next write or start-up runs.
    bool done = save_io::SyncDirectory(dir_, why) || save_io::SyncDirectory(dir_, why);
    if (done) done = ApplyJournal(journal, why);
    // Removed only after ApplyJournal() has flushed the folder; otherwise a crash could lose both
    // the renames and the journal that would repeat them. ENOENT means it is already gone.
    if (done && ::unlink(journalPath.c_str()) != 0 && ::unlink(journalPath.c_str()) != 0 && errno != ENOENT) {
        why = Errno("remove journal");
        done = false;
    }
    if (!done) {
        // Makes the next Commit(), Delete() or transaction in this store retry the journal first.
        journalPending_ = true;
        Log::Error("save transaction committed but not completed (" + why + "); the journal is kept for recovery");
        return SaveResult::Success();
    }
    // The journal's removal gets no flush of its own (one of six in the commit): a
    // later save counts as done only after it flushes this folder, which makes the removal
    // durable too, so the journal can never come back over a later save; one that comes back
    // without a later save names no staged file any more and only deletes again what its
    // change deleted.
    return SaveResult::Success();
}

// Can be repeated on a half-finished change, which recovery depends on. ENOENT counts as done: a
// missing staged file was renamed by an earlier run, and a missing target was already deleted. If
// keys a and b are written and the crash comes after a, the replay skips a and renames b.
bool SaveStore::ApplyJournal(const SaveJournal& journal, std::string& why) {
    // Every step is tried even after one fails, so as much of the change as can be is on disk.
    auto twice = [](auto&& step) { return step() || step(); };
    bool ok = true;
    auto failed = [&](const fs::path& file, const char* what) {
        // Only the first failure supplies the reason; later ones still leave ok false.
        if (ok) why = file.filename().string() + ": " + Errno(what);
        ok = false;
    };
    for (const SaveJournal::Entry& e : journal.entries()) {
        const fs::path target = PathOf(e.key);
        if (e.action == SaveJournal::Action::Write) {
            const fs::path staged = StagedPathOf(e.key);
            if (!twice([&] { return ::rename(staged.c_str(), target.c_str()) == 0 || errno == ENOENT; }))
                failed(staged, "rename");
        } else if (!twice([&] { return ::unlink(target.c_str()) == 0 || errno == ENOENT; })) {
            failed(target, "remove");
        }
    }
    std::string syncWhy;
    // The flush runs even after a failed step, so the steps that worked become durable, but its
    // own error is reported only when there is no earlier one.
    if (!twice([&] { return save_io::SyncDirectory(dir_, syncWhy); }) && ok) {
        why = syncWhy;
        ok = false;
    }
    return ok;
}

int SaveStore::RemoveStagedFiles() {
    constexpr std::string_view kSuffix = ".sav.txn";
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The strict size test requires at least one character before the suffix. "journal.txn"
        // does not end in ".sav.txn", so this never removes the journal.
        if (name.size() > kSuffix.size() && name.ends_with(kSuffix) && ::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

// Called only while journalPending_ is set. RecoverJournal() clears the flag once the journal is
// gone, so later writes skip this step.
bool SaveStore::PendingJournalCleared(SaveResult& result) {
    if (RecoverJournal().ok() && !journalPending_) return true;
    result = SaveResult::Failure(SaveStatus::IoError,
                                 "an earlier committed change is not completed yet (" + std::string(kJournalName) + ")");
    Log::Error("save refused: " + result.error);
    return false;
}

SaveResult SaveStore::RecoverJournal() {
    std::error_code ec;
    if (!fs::is_directory(dir_, ec)) {
        journalPending_ = false;
        return SaveResult::Success();
    }
    const fs::path journalPath = dir_ / kJournalName;
    const fs::path journalTemp = dir_ / (std::string(kJournalName) + ".tmp");
    // A journal still under its temporary name was never renamed into place, so its change was not
    // committed and can be dropped.
    const bool hadTemp = ::unlink(journalTemp.c_str()) == 0;

    const fs::file_status status = fs::symlink_status(journalPath, ec);
    if (!fs::exists(status)) {
        journalPending_ = false;
        // With no journal, no staged file belongs to a committed change.
        const int removed = RemoveStagedFiles();
        if (removed > 0 || hadTemp)
            Log::Info("save recovery: removed " + std::to_string(removed) +
                      " staged files of a change that was never committed");
        return SaveResult::Success();
    }

    SaveJournal journal;
    std::string bytes, why = "not a regular file";
    bool valid = false;
    // symlink_status does not follow links, so a journal that is a symlink or directory is not
    // read; valid stays false and why keeps its initial text.
    if (fs::is_regular_file(status)) {
        bool missing = false;
        if (!save_io::ReadWhole(journalPath, kMaxFileSize, bytes, missing, why)) {
            // Unreadable is not damaged: keep it and everything it names for a later try.
            journalPending_ = true;
            Log::Error("save recovery: cannot read " + std::string(kJournalName) + " (" + why + ")");
            return SaveResult::Failure(SaveStatus::IoError, why);
        }
        valid = SaveJournal::Decode(bytes, journal, why);
    }
    // A journal that fails to decode is not applied and falls through to the clean-up below. A
    // failed step of a valid one returns before that clean-up, which would delete staged files the
    // retry needs.
    if (valid && !ApplyJournal(journal, why)) {
        journalPending_ = true;
        Log::Error("save recovery: could not complete the committed change (" + why + "); kept " + kJournalName);
        return SaveResult::Failure(SaveStatus::IoError, why);
    }
    const int removed = RemoveStagedFiles();
    // The journal goes last: if the process stops before this, the next recovery finds it again,
    // and replaying it is harmless because the missing staged files count as done.
    if (::unlink(journalPath.c_str()) != 0 && errno != ENOENT) {
        journalPending_ = true;
        why = Errno("remove journal");
        Log::Error("save recovery: " + why);
        return SaveResult::Failure(SaveStatus::IoError, why);
    }
    journalPending_ = false;
    save_io::SyncDirectory(dir_, why);
    if (valid) {
        int writes = 0;
        // The comparison adds 1 for each write and 0 for each delete: three entries with two
        // writes log as 2 written, 1 deleted.
        for (const SaveJournal::Entry& e : journal.entries()) writes += e.action == SaveJournal::Action::Write;
        Log::Info("save recovery: completed a committed change of " + std::to_string(journal.entries().size()) +
                  " keys (" + std::to_string(writes) + " written, " +
                  std::to_string(journal.entries().size() - static_cast<size_t>(writes)) + " deleted)");
    } else {
        Log::Warning("save recovery: discarded a change that was never committed (" + why + "), removed " +
                     std::to_string(removed) + " staged files");
    }
    return SaveResult::Success();
}
