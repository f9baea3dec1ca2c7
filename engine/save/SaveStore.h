#pragma once
// The save-file store: one file per key under "<data>/saves/". A file is a 16-byte header
// (magic "RSAV", format version, value kind, payload length, CRC-32 of the payload) and the
// payload (engine/save/SaveCodec.h). Writes go to "<key>.sav.tmp", are flushed and renamed over
// "<key>.sav", so an interrupted save leaves the old file. A file that fails to decode, or that is
// not a regular file, is moved aside as "<key>.bad" (then "<key>.bad.2", "<key>.bad.3", ..., never
// over an earlier copy) and reported as Corrupt; other keys are untouched. Changes of several
// keys that must land together go through a transaction (engine/save/SaveTransaction.h), whose
// commit leaves "<key>.sav.txn" files and "journal.txn" only while it runs. Main thread only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/save/SaveReader.h"
#include "engine/save/SaveResult.h"
#include "engine/save/SaveWriter.h"

class SaveJournal;

class SaveStore {
public:
    static constexpr uint16_t kFormatVersion = 1;
    static constexpr size_t kHeaderSize = 16;
    static constexpr size_t kMaxFileSize = 64u << 20;

    /// A store whose files live in `dataDirectory`/saves (created on the first write); completes
    /// a cut-off transaction found there (RecoverJournal).
    explicit SaveStore(std::filesystem::path dataDirectory);

    /// The process-wide store the game uses; its data directory is set at start-up.
    static SaveStore& Main();
    /// Points the process-wide store at a data directory (files go to `dataDirectory`/saves).
    static void SetMainDataDirectory(const std::filesystem::path& dataDirectory);

    /// Moves this store to another data directory and recovers it (RecoverJournal). Not while a
    /// transaction is open.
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

    // Transactions (engine/save/SaveTransaction.h). While one is open, Commit() and Delete()
    // stage the key's new file (or its removal) in memory, and Exists() and readers see the
    // staged state; nothing reaches the disk before the outermost level commits.
    static constexpr const char* kJournalName = "journal.txn";
    bool InTransaction() const { return transactionDepth_ > 0; }
    /// Opens a level (the first one starts the transaction; later ones join it).
    void BeginTransaction();
    /// Closes a level; the outermost one puts the staged change on disk. Ok once the change is
    /// committed; a failure before that (IoError, or Misuse after an inner level dropped what it
    /// staged) leaves every key as it was. The staged change is gone either way.
    SaveResult CommitTransaction();
    /// Closes a level without committing: the outermost drops the staged change; an inner one
    /// that staged something makes the whole transaction fail at its commit.
    void AbandonTransaction();
    /// Completes a journal left by a commit that was cut off, or removes the leftovers of a
    /// commit that never happened (a damaged journal, staged files no journal names); run when
    /// the store is pointed at a directory. Never creates the directory. Ok unless a step of
    /// the completion failed (the journal is then kept and later writes retry it first).
    SaveResult RecoverJournal();
    /// The staged file of a key during a commit ("<key>.sav.txn").
    std::filesystem::path StagedPathOf(std::string_view key) const;

private:
    // The save file's bytes: header and payload.
    static std::string MakeFile(SaveValueKind kind, std::string_view payload);
    // The header and checksum checks of a save file; a failure quarantines the key.
    SaveResult CheckFile(std::string_view key, SaveValueKind kind, std::string_view file, std::string& payload);
    // The commit protocol of the outermost level.
    SaveResult WriteStaged();
    // Renames the journal's staged files over their keys and removes its deleted keys, each
    // step retried once; false with the failed file and reason in `why`.
    bool ApplyJournal(const SaveJournal& journal, std::string& why);
    // Removes every "*.sav.txn" in the folder; the number removed.
    int RemoveStagedFiles();
    // Before a write: a journal this store could not complete must be completed first (its
    // replay would undo the write otherwise). False with the failure in `result`.
    bool PendingJournalCleared(SaveResult& result);

    std::filesystem::path dir_;
    int transactionDepth_ = 0;
    // Staged change of the open transaction: key -> whole file (header and payload), or none
    // for a delete.
    std::map<std::string, std::optional<std::string>> staged_;
    // How many stagings the transaction has seen, and the count when each open level began:
    // an inner level that is abandoned after staging something fails the transaction.
    uint64_t stagings_ = 0;
    std::vector<uint64_t> levelMarks_;
    std::string failure_;
    // A committed journal is still on disk because a step of its completion failed.
    bool journalPending_ = false;
};
