#pragma once
// One change saved as several keys: every save and delete of the store made while a
// transaction is open is staged, and Commit() puts them all on disk so that a crash at any
// moment leaves either all of them or none.
//
// Commit: each staged file is written as "<key>.sav.txn" and flushed; a journal naming every
// key and whether it is written or deleted is written, flushed and renamed into place (from
// then on the change is committed); the staged files are renamed over their keys and the
// deleted keys removed; the journal is removed. A store finds a journal when it is pointed at
// its directory and completes it before any key is read; staged files with no journal are
// leftovers of an uncommitted change and are removed.
//
// While a transaction is open, readers and Exists() of the store see the staged values.
// Transactions nest: an inner one joins the outermost, which alone commits. Main thread only.
#include "engine/save/SaveResult.h"

class SaveStore;

class SaveTransaction {
public:
    /// Opens a transaction on the store (or joins the one already open there).
    explicit SaveTransaction(SaveStore& store);
    /// An outermost transaction dropped without Commit() discards what it staged.
    ~SaveTransaction();
    SaveTransaction(const SaveTransaction&) = delete;
    SaveTransaction& operator=(const SaveTransaction&) = delete;

    /// Outermost: puts the staged change on disk; Ok once the journal is durable. A failure
    /// before that leaves every key as it was and discards the staged change. Inner: Ok, the
    /// outermost commits. A second call is a Misuse failure.
    SaveResult Commit();
    bool outermost() const { return outermost_; }

private:
    SaveStore* store_;
    bool outermost_;
    bool done_ = false;
};
