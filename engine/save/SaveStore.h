#pragma once
// The save-file store: one file per key under "<data>/saves/". A file is a 16-byte header
// (magic "RSAV", format version, value kind, payload length, CRC-32 of the payload) and the
// payload (engine/save/SaveCodec.h). Writes go to "<key>.sav.tmp", are flushed and renamed over
// "<key>.sav", so an interrupted save leaves the old file. A file that fails to decode, or that is
// not a regular file, is moved aside as "<key>.bad" (then "<key>.bad.2", "<key>.bad.3", ..., never
// over an earlier copy) and reported as Corrupt; other keys are untouched. Main thread only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/save/SaveReader.h"
#include "engine/save/SaveResult.h"
#include "engine/save/SaveWriter.h"

class SaveStore {
public:
    static constexpr uint16_t kFormatVersion = 1;
    static constexpr size_t kHeaderSize = 16;
    static constexpr size_t kMaxFileSize = 64u << 20;

    /// A store whose files live in `dataDirectory`/saves (created on the first write).
    explicit SaveStore(std::filesystem::path dataDirectory);

    /// The process-wide store the game uses; its data directory is set at start-up.
    static SaveStore& Main();
    /// Points the process-wide store at a data directory (files go to `dataDirectory`/saves).
    static void SetMainDataDirectory(const std::filesystem::path& dataDirectory);

    /// Moves this store to another data directory.
    void SetDataDirectory(const std::filesystem::path& dataDirectory);
    /// The folder that holds the key files.
    const std::filesystem::path& directory() const { return dir_; }

    /// Keys name files: 1..100 characters of A-Z, a-z, 0-9, '_' and '-'.
    static bool IsValidKey(std::string_view key);
    /// The file of a key (valid keys only).
    std::filesystem::path PathOf(std::string_view key) const;
    /// Where a key's undecodable file is moved: copy 1 is "<key>.bad", copy n > 1 "<key>.bad.n".
    std::filesystem::path QuarantinePathOf(std::string_view key, int copy = 1) const;

    /// Whether the key's file is present.
    bool Exists(std::string_view key) const;
    /// Removes the key's file; a missing key is Ok.
    SaveResult Delete(std::string_view key);

    /// A writer on the key (an invalid key gives a writer whose every call fails).
    SaveWriter OpenWriter(std::string_view key);
    /// A reader on the key (an invalid key gives a reader whose every call fails).
    SaveReader OpenReader(std::string_view key);

    /// Writes one value under the key and commits it.
    template <class T>
    SaveResult Save(std::string_view key, const T& value) {
        SaveWriter w = OpenWriter(key);
        SaveResult r = w.Write(value);
        if (r.ok()) r = w.Save();
        w.Release();
        return r;
    }

    /// Reads the key's value into `value`, which changes only on Ok.
    template <class T>
    SaveResult Load(std::string_view key, T& value) {
        SaveReader rd = OpenReader(key);
        SaveResult r = rd.Read(value);
        rd.Release();
        return r;
    }

    /// Writes header and payload of a key atomically (used by SaveWriter).
    SaveResult Commit(std::string_view key, SaveValueKind kind, std::string_view payload);
    /// Reads and checks a key's file, handing back its payload (used by SaveReader). A bad
    /// header, length or checksum quarantines the file.
    SaveResult ReadPayload(std::string_view key, SaveValueKind kind, std::string& payload);
    /// Moves the key's file aside to the first free quarantine copy, logs and returns Corrupt
    /// with `why`.
    SaveResult Quarantine(std::string_view key, const std::string& why);

    // Transactions (engine/save/SaveTransaction.h).
    static constexpr const char* kJournalName = "journal.txn";
    bool InTransaction() const { return transactionDepth_ > 0; }
    void BeginTransaction();
    /// Commits the outermost transaction (inner levels only count down).
    SaveResult CommitTransaction();
    /// Drops the staged change of the outermost transaction (inner levels only count down).
    void AbandonTransaction();
    /// Completes a journal left by a commit that was cut off, removes staged files that no
    /// journal names; run when the store is pointed at a directory. Ok when nothing was left.
    SaveResult RecoverJournal();

private:
    std::filesystem::path dir_;
    int transactionDepth_ = 0;
    // Staged change of the open transaction: key -> whole file (header and payload), or none
    // for a delete.
    std::map<std::string, std::optional<std::string>> staged_;
};
