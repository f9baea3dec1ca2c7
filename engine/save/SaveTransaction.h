#pragma once
// One change saved as several keys: every save and delete of the store made while a
// transaction is open is staged, and Commit() puts them all on disk so that a crash at any
// moment leaves either all of them or none.
//
// Commit: each staged file is written as "<key>.sav.txn" and flushed; a journal naming every
// key and whether it is written or deleted is written to a temporary name, flushed and renamed
// into place, and the folder flushed (from then on the change is committed); the staged files
// are renamed over their keys, the deleted keys removed and the folder flushed; the journal is
// removed (that removal is flushed by the next save, which flushes the folder before it
// counts). A store finds a journal when it is pointed at its directory and completes it before
// any key is read; a damaged journal, a leftover temporary one or staged files with no journal
// are the leftovers of a change that was never committed and are removed.
//
// A failure before the journal is in place removes the staged files, leaves every key as it
// was and is returned (IoError, the log names the file). A failure after it is retried once,
// then left to the recovery and the commit is Ok; until the journal is completed, later saves
// of the store first retry it and are refused while it stays (its replay would undo them).
//
// While a transaction is open, readers and Exists() of the store see the staged values.
// Transactions nest: an inner one joins the outermost, which alone commits; an inner Commit()
// only closes its level. An inner transaction dropped without Commit() after it staged
// something fails the whole change: the outermost Commit() then writes nothing and returns
// Misuse (what the inner one staged cannot be told apart from the rest). One that staged
// nothing drops nothing. Levels close in the reverse order of opening. Main thread only.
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
