/*
 * Checks SaveTransaction against real folders on disk, through the SaveStore it is opened on and
 * through further stores opened on the same folder, which show what another reader would find. The
 * commit order the tests rely on is: staged files "<key>.sav.txn", a temporary journal, its rename
 * into place, the changes to the keys' own files, removal of the journal. The rename of the
 * journal is the dividing point: a commit cut off or failing before it must leave the old state,
 * and after it the new one. The tests reach both sides with hand-made leftovers, with folders
 * blocking single steps and with a child process killed at random moments.
 */
#include "engine/save/SaveTransaction.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/save/SaveJournal.h"
#include "engine/save/SaveStore.h"
#include "tests/support/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, because the iterator of a closed stream is
// at its end from the start. Binary mode keeps the bytes as stored, which matters where they are
// written back as a staged file.
std::string BytesOf(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content of an existing file. The temporary stream is closed at the end of the
// statement, so the bytes can be read by a store opened right after the call.
void WriteBytes(const fs::path& f, const std::string& bytes) { std::ofstream(f, std::ios::binary) << bytes; }

// Every file of the folder with its bytes (directories as "<dir>").
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    // With the error code a folder that cannot be opened yields no entries instead of throwing, so
    // it gives an empty map.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        files[e.path().filename().string()] = e.is_directory() ? "<dir>" : BytesOf(e.path());
    return files;
}

// Names of the transaction's files left in the folder: staged files, journals.
std::vector<std::string> Leftovers(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        // Looks for ".txn" anywhere in the name, not just at its end, so the temporary journal
        // with its further ".tmp" is found as well.
        if (name.find(".txn") != std::string::npos) names.push_back(name);
    }
    return names;
}

// Collects the log while it lives.
struct LogCapture {
    std::vector<std::string> lines;
    Log::Sink previous;
    // The sink holds a pointer to this object, so a capture must stay where it was built and must
    // not be copied. Captures that overlap have to end in reverse order, since each one puts back
    // the sink it found.
    LogCapture() { previous = Log::SetSink([this](LogLevel, const std::string& t) { lines.push_back(t); }); }
    ~LogCapture() { Log::SetSink(previous); }
    // Joins the lines for searches that do not care which line holds a word, and for failure
    // messages.
    std::string all() const {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }
};

class SaveTransactionTest : public ::testing::Test {
protected:
    // Declared before the store because members are built in order of declaration and the store
    // needs the path. They are destroyed in reverse, so the folder outlives the store.
    TempDirectory dir;
    SaveStore store{dir.path()};
    fs::path saves() const { return store.directory(); }

    // A missing key is no failure here: it returns the fallback, so a test that must tell
    // "missing" from a default value also has to ask Exists. The check inside is an EXPECT because
    // the fatal ASSERT macros work only in functions that return void.
    template <class T>
    T Read(SaveStore& from, const std::string& key, T fallback = T{}) {
        T value = fallback;
        SaveResult r = from.Load(key, value);
        EXPECT_TRUE(r.ok() || r.status == SaveStatus::Missing) << key << ": " << r.error;
        return value;
    }
};

TEST_F(SaveTransactionTest, StagedWritesAndDeletesAreSeenInsideAndReachTheDiskOnlyOnCommit) {
    ASSERT_TRUE(store.Save("Finans", 100));
    ASSERT_TRUE(store.Save("Araclar", std::string("old garage")));
    // These saves ran outside a transaction and are on disk already, so the snapshot is the state
    // that must hold until the commit.
    const auto before = Snapshot(saves());
    {
        SaveTransaction txn(store);
        EXPECT_TRUE(txn.outermost());
        ASSERT_TRUE(store.Save("Finans", 40));
        ASSERT_TRUE(store.Delete("Araclar"));
        ASSERT_TRUE(store.Save("Etkinlikler", std::vector<std::string>{"e1", "e2"}));
        ASSERT_TRUE(store.Delete("davetler")) << "deleting a key that has no file stages nothing harmful";

        EXPECT_EQ(Read<int>(store, "Finans"), 40);
        EXPECT_FALSE(store.Exists("Araclar"));
        // The preset text shows that loading a missing key leaves the caller's variable untouched.
        std::string garage = "kept";
        EXPECT_EQ(store.Load("Araclar", garage).status, SaveStatus::Missing);
        EXPECT_EQ(garage, "kept");
        EXPECT_TRUE(store.Exists("Etkinlikler"));
        EXPECT_EQ(Read<std::vector<std::string>>(store, "Etkinlikler"), (std::vector<std::string>{"e1", "e2"}));

        // A staged value goes through the same checks as a file: read as another kind it is
        // refused and dropped, and the key reads as missing.
        ASSERT_TRUE(store.Save("GirOdul", uint8_t{3}));
        int64_t wrong = 0;
        EXPECT_EQ(store.Load("GirOdul", wrong).status, SaveStatus::Corrupt);
        EXPECT_FALSE(store.Exists("GirOdul"));

        EXPECT_EQ(Snapshot(saves()), before) << "nothing reaches the disk before the commit";
        // Opened while the transaction is still running: it shares the folder with the first store
        // but not its staged changes.
        SaveStore other(dir.path());
        EXPECT_EQ(Read<int>(other, "Finans"), 100) << "another store sees the old state";
        EXPECT_TRUE(other.Exists("Araclar"));

        SaveResult r = txn.Commit();
        ASSERT_TRUE(r) << r.error;
        // One transaction commits once. The refused second call takes nothing back, as the fresh
        // store below still finds the new values.
        EXPECT_EQ(txn.Commit().status, SaveStatus::Misuse);
    }
    EXPECT_TRUE(Leftovers(saves()).empty());
    SaveStore fresh(dir.path());
    EXPECT_EQ(Read<int>(fresh, "Finans"), 40);
    EXPECT_FALSE(fresh.Exists("Araclar"));
    // The staged value refused above was dropped from the transaction, so the commit had nothing
    // to write for this key.
    EXPECT_FALSE(fresh.Exists("GirOdul"));
    EXPECT_EQ(Read<std::vector<std::string>>(fresh, "Etkinlikler"), (std::vector<std::string>{"e1", "e2"}));
}

TEST_F(SaveTransactionTest, AbandonLeavesTheDiskAndLaterReadsAsTheyWere) {
    ASSERT_TRUE(store.Save("Finans", 100));
    ASSERT_TRUE(store.Save("Araclar", std::string("garage")));
    const auto before = Snapshot(saves());
    {
        // Ends without Commit, so the destructor gives up the staged write and the staged delete.
        SaveTransaction txn(store);
        ASSERT_TRUE(store.Save("Finans", 1));
        ASSERT_TRUE(store.Delete("Araclar"));
    }
    EXPECT_FALSE(store.InTransaction());
    EXPECT_EQ(Snapshot(saves()), before);
    EXPECT_EQ(Read<int>(store, "Finans"), 100);
    EXPECT_TRUE(store.Exists("Araclar"));
    ASSERT_TRUE(store.Save("Finans", 7)) << "after the abandon saves go straight to disk again";
    SaveStore fresh(dir.path());
    EXPECT_EQ(Read<int>(fresh, "Finans"), 7);
}

TEST_F(SaveTransactionTest, InnerTransactionsJoinTheOutermost) {
    ASSERT_TRUE(store.Save("Finans", 100));
    // Stays open for the whole test and is read again after each commit. It has to return the new
    // values without being reopened, so a store must not answer from what it read earlier.
    SaveStore other(dir.path());
    {
        SaveTransaction outer(store);
        ASSERT_TRUE(store.Save("Finans", 50));
        {
            SaveTransaction inner(store);
            EXPECT_FALSE(inner.outermost());
            ASSERT_TRUE(store.Save("Araclar", std::string("new car")));
            // Succeeds, yet merely closes the inner level: the staged car waits in the store until
            // the outermost transaction commits.
            ASSERT_TRUE(inner.Commit());
        }
        EXPECT_TRUE(store.InTransaction());
        EXPECT_EQ(Read<int>(other, "Finans"), 100) << "the inner commit writes nothing";
        EXPECT_FALSE(other.Exists("Araclar"));
        { SaveTransaction idle(store); }  // an inner level that stages nothing and gives up
        ASSERT_TRUE(outer.Commit());
    }
    EXPECT_EQ(Read<int>(other, "Finans"), 50);
    EXPECT_EQ(Read<std::string>(other, "Araclar"), "new car");

    // An inner level abandoned after it staged a part of the change fails the whole change.
    const auto before = Snapshot(saves());
    LogCapture log;
    {
        SaveTransaction outer(store);
        ASSERT_TRUE(store.Save("Finans", 0));
        {
            SaveTransaction inner(store);
            // The block ends here without a commit after something was staged, unlike the idle
            // level above. The outer commit would otherwise write a change of which one part was
            // given up.
            ASSERT_TRUE(store.Save("Araclar", std::string("half")));
        }
        SaveResult r = outer.Commit();
        EXPECT_EQ(r.status, SaveStatus::Misuse);
        EXPECT_NE(r.error.find("inner transaction"), std::string::npos) << r.error;
    }
    EXPECT_EQ(Snapshot(saves()), before);
    // The staged 0 is gone from the store too, so it reads the last committed 50 again.
    EXPECT_EQ(Read<int>(store, "Finans"), 50);
    EXPECT_NE(log.all().find("not written"), std::string::npos) << log.all();

    // The failure does not outlive its transaction.
    {
        SaveTransaction next(store);
        ASSERT_TRUE(store.Save("Finans", 60));
        ASSERT_TRUE(next.Commit());
    }
    EXPECT_EQ(Read<int>(other, "Finans"), 60);
}

// States a commit can be cut off in, as the next start finds them.
struct Cutoff {
    // The cases are filled in by position, so a field added or moved here shifts the values of the
    // whole table.
    const char* name;
    std::vector<SaveJournal::Entry> journal;  // empty: no journal.txn
    // Whole writes the encoded journal unchanged, BadChecksum flips one bit, Truncated cuts off
    // the end, and TemporaryOnly stores good bytes under the ".tmp" name.
    enum { Whole, BadChecksum, Truncated, TemporaryOnly } journalState = Whole;
    std::vector<std::string> stagedLeft;  // keys whose "<key>.sav.txn" is still there
    std::vector<std::string> renamed;     // keys whose new file is already in place
    // Reaches the recovery by pointing an already open store at the folder instead of opening a
    // new one on it; both ways have to recover.
    bool viaSetDataDirectory = false;
    // Expected after recovery: Finans, Araclar ("" = missing), and a word of the log line.
    int money;
    std::string garage;
    const char* logWord;
};

TEST_F(SaveTransactionTest, RecoveryCompletesCommittedJournalsAndDiscardsTheRest) {
    using A = SaveJournal::Action;
    // A journal entry holds an action and a key but no data. The new bytes of a written key exist
    // in its staged file, or in its own file once that was renamed.
    const std::vector<SaveJournal::Entry> writeBoth{{A::Write, "Araclar"}, {A::Write, "Finans"}};
    const std::vector<SaveJournal::Entry> writeAndDelete{{A::Delete, "Araclar"}, {A::Write, "Finans"}};
    // The first four cases have a valid journal and must end with the new state, the others with
    // the old one. In "one key renamed" the journal still lists Araclar although its staged file
    // is gone: recovery must take that as a step already done, rename Finans and arrive at 2 and
    // "new". In "committed delete replayed" the old Araclar file is still there and recovery has
    // to remove it.
    const Cutoff cases[] = {
        {"committed, nothing renamed yet", writeBoth, Cutoff::Whole, {"Araclar", "Finans"}, {}, false, 2, "new", "completed"},
        {"committed, one key renamed", writeBoth, Cutoff::Whole, {"Finans"}, {"Araclar"}, true, 2, "new", "completed"},
        {"committed, all renamed", writeBoth, Cutoff::Whole, {}, {"Araclar", "Finans"}, false, 2, "new", "completed"},
        {"committed delete replayed", writeAndDelete, Cutoff::Whole, {"Finans"}, {}, false, 2, "", "completed"},
        {"journal with a bad checksum", writeBoth, Cutoff::BadChecksum, {"Araclar", "Finans"}, {}, false, 1, "old",
         "discarded"},
        {"half-written journal", writeAndDelete, Cutoff::Truncated, {"Finans"}, {}, true, 1, "old", "discarded"},
        {"journal never renamed into place", writeBoth, Cutoff::TemporaryOnly, {"Araclar", "Finans"}, {}, false, 1,
         "old", "never committed"},
        {"staged files and no journal", {}, Cutoff::Whole, {"Araclar", "Finans"}, {}, true, 1, "old",
         "never committed"},
    };
    // The bytes of each key's new file, made by a store of their own.
    TempDirectory scratch;
    // A real store writes these files, so they pass the checks made on loading. Their values 2 and
    // "new" are the ones the completed cases expect.
    SaveStore maker(scratch.path());
    ASSERT_TRUE(maker.Save("Finans", 2));
    ASSERT_TRUE(maker.Save("Araclar", std::string("new")));
    const std::map<std::string, std::string> newFile{{"Finans", BytesOf(maker.PathOf("Finans"))},
                                                     {"Araclar", BytesOf(maker.PathOf("Araclar"))}};

    for (const Cutoff& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory data;
        SaveStore setup(data.path());
        ASSERT_TRUE(setup.Save("Finans", 1));
        ASSERT_TRUE(setup.Save("Araclar", std::string("old")));
        // The folder starts with 1 and "old" in place. Staged files are then added beside them,
        // while a renamed key gets its own file overwritten, just as a finished rename would leave
        // it.
        for (const auto& key : c.stagedLeft) WriteBytes(setup.StagedPathOf(key), newFile.at(key));
        for (const auto& key : c.renamed) WriteBytes(setup.PathOf(key), newFile.at(key));
        if (!c.journal.empty()) {
            SaveJournal journal;
            for (const auto& e : c.journal) journal.Add(e.action, e.key);
            std::string bytes = journal.Encode();
            // Flips a single bit in the middle and keeps the length, so the damage shows in the
            // content alone.
            if (c.journalState == Cutoff::BadChecksum) bytes[bytes.size() / 2] ^= 0x20;
            // Needs an encoding of at least 6 bytes, as the unsigned size would wrap around below
            // that.
            if (c.journalState == Cutoff::Truncated) bytes.resize(bytes.size() - 6);
            const std::string name = std::string(SaveStore::kJournalName) + (c.journalState == Cutoff::TemporaryOnly ? ".tmp" : "");
            WriteBytes(setup.directory() / name, bytes);
        }

        // Starts after the setup, so the lines captured come from the recovery under test.
        LogCapture log;
        TempDirectory elsewhere;
        // With viaSetDataDirectory the store first opens an empty folder. That logs nothing, so
        // the count of one line below holds for both ways.
        SaveStore recovered(c.viaSetDataDirectory ? elsewhere.path() : data.path());
        if (c.viaSetDataDirectory) recovered.SetDataDirectory(data.path());
        // Fatal, because the next check reads the first line and would go out of bounds on an
        // empty log.
        ASSERT_EQ(log.lines.size(), 1u) << "one line says what the recovery did:\n" << log.all();
        EXPECT_NE(log.lines[0].find(c.logWord), std::string::npos) << log.lines[0];
        EXPECT_TRUE(Leftovers(recovered.directory()).empty());
        EXPECT_EQ(Read<int>(recovered, "Finans"), c.money);
        EXPECT_EQ(recovered.Exists("Araclar"), !c.garage.empty());
        if (!c.garage.empty()) {
            EXPECT_EQ(Read<std::string>(recovered, "Araclar"), c.garage);
        }
        EXPECT_TRUE(recovered.RecoverJournal()) << "a second recovery finds nothing";
    }

    // A directory with nothing left needs no line, and recovery never creates the folder.
    LogCapture log;
    TempDirectory empty;
    SaveStore untouched(empty.path() / "none");
    EXPECT_TRUE(untouched.RecoverJournal());
    EXPECT_FALSE(fs::exists(empty.path() / "none"));
    EXPECT_TRUE(log.lines.empty()) << log.all();
}

// A step before the journal is in place fails: the change is reported as not saved, every key
// keeps its old file, nothing of the transaction is left and the store goes on working.
TEST_F(SaveTransactionTest, FailureBeforeTheJournalLeavesEveryKeyAsItWas) {
    struct Blocked {
        const char* name;
        // Such a folder fails the step for root as well, since a directory can be neither opened
        // for writing nor replaced by a file. Changed permissions would not stop root.
        fs::path blocker;  // a non-empty folder where the commit must create or replace a file
    };
    // Listed in the order in which the commit reaches them. Araclar comes before Finans both by
    // name and by order of saving, so a block on the staged file of Finans can strike when that of
    // Araclar is already written and has to be cleaned up.
    const Blocked cases[] = {
        {"second staged file", store.StagedPathOf("Finans")},
        {"temporary journal", saves() / (std::string(SaveStore::kJournalName) + ".tmp")},
        {"journal rename", saves() / SaveStore::kJournalName},
    };
    for (const Blocked& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the starting values again in each round, as the round before ended with Finans at
        // 20.
        ASSERT_TRUE(store.Save("Araclar", std::string("old")));
        ASSERT_TRUE(store.Save("Finans", 100));
        // The inner folder keeps the blocker from being empty, so a plain remove during the
        // store's cleanup cannot clear it away.
        fs::create_directories(c.blocker / "in-the-way");
        LogCapture log;
        SaveResult r;
        {
            SaveTransaction txn(store);
            ASSERT_TRUE(store.Save("Araclar", std::string("new")));
            ASSERT_TRUE(store.Save("Finans", 10));
            r = txn.Commit();
        }
        EXPECT_EQ(r.status, SaveStatus::IoError);
        EXPECT_NE(r.error.find(c.blocker.filename().string()), std::string::npos) << r.error;
        EXPECT_NE(log.all().find(c.blocker.filename().string()), std::string::npos) << "the log names the file\n"
                                                                                     << log.all();
        // Has to go before the leftovers are listed, because the blocker's own name contains
        // ".txn" and would be counted.
        fs::remove_all(c.blocker);
        EXPECT_TRUE(Leftovers(saves()).empty());
        EXPECT_EQ(Read<int>(store, "Finans"), 100) << "the staged change is gone";
        SaveStore fresh(dir.path());
        EXPECT_EQ(Read<int>(fresh, "Finans"), 100);
        EXPECT_EQ(Read<std::string>(fresh, "Araclar"), "old");
        SaveTransaction again(store);
        ASSERT_TRUE(store.Save("Finans", 20));
        ASSERT_TRUE(again.Commit()) << "the store is not stuck";
        EXPECT_EQ(Read<int>(fresh, "Finans"), 20);
    }
}

TEST_F(SaveTransactionTest, ReadOnlyFolderRefusesTheCommit) {
    if (::geteuid() == 0) GTEST_SKIP() << "running as root: permissions do not block writes (the blocker test covers it)";
    ASSERT_TRUE(store.Save("Finans", 100));
    const auto before = Snapshot(saves());
    // Read and execute still allow listing the folder and opening its files, but no entry can be
    // created, renamed or deleted.
    fs::permissions(saves(), fs::perms::owner_read | fs::perms::owner_exec);
    SaveResult r;
    {
        SaveTransaction txn(store);
        ASSERT_TRUE(store.Save("Finans", 1));
        ASSERT_TRUE(store.Save("Araclar", std::string("new")));
        r = txn.Commit();
    }
    // Restored before the checks, since deleting the files in this folder later needs write
    // permission too.
    fs::permissions(saves(), fs::perms::owner_all);
    EXPECT_EQ(r.status, SaveStatus::IoError) << r.error;
    // The error names a staged file because writing one is the first step of a commit that touches
    // the disk.
    EXPECT_NE(r.error.find(".sav.txn"), std::string::npos) << r.error;
    EXPECT_EQ(Snapshot(saves()), before);
    EXPECT_EQ(Read<int>(store, "Finans"), 100);
}

// After the journal is in place the change is committed: a step that fails then is left to the
// recovery, and no later save may happen before it is done (the journal would replay over it).
TEST_F(SaveTransactionTest, FailureAfterTheJournalIsCompletedBeforeAnyLaterSave) {
    ASSERT_TRUE(store.Save("Finans", 100));
    // Blocks the key's own file, not the staged one: staging and the journal succeed, and the
    // first step to fail is a rename after the change is committed.
    const fs::path blocker = store.PathOf("Araclar");  // the staged file cannot replace a folder
    fs::create_directories(blocker / "in-the-way");
    LogCapture log;
    {
        SaveTransaction txn(store);
        ASSERT_TRUE(store.Save("Araclar", std::string("new")));
        ASSERT_TRUE(store.Save("Finans", 10));
        SaveResult r = txn.Commit();
        EXPECT_TRUE(r) << "the change is committed: " << r.error;
    }
    EXPECT_TRUE(fs::exists(saves() / SaveStore::kJournalName));
    // The blocked rename of Araclar does not hold up Finans, whose new file is in place although
    // the journal stays.
    EXPECT_EQ(Read<int>(store, "Finans"), 10) << "the steps that can be done are done";
    EXPECT_NE(log.all().find("Araclar.sav.txn"), std::string::npos) << log.all();

    // A save or delete first tries to complete the waiting journal. The blocker is still there, so
    // that fails and the call is refused with the same kind of error.
    EXPECT_EQ(store.Save("resetlendi", true).status, SaveStatus::IoError) << "refused while the journal stays";
    EXPECT_EQ(store.Delete("Finans").status, SaveStatus::IoError);
    fs::remove_all(blocker);
    // With the blocker gone the same store recovers by itself, without being reopened: first the
    // rest of the journal, then this save.
    ASSERT_TRUE(store.Save("resetlendi", true)) << "the journal is completed first";
    EXPECT_TRUE(Leftovers(saves()).empty());
    SaveStore fresh(dir.path());
    EXPECT_EQ(Read<std::string>(fresh, "Araclar"), "new");
    EXPECT_EQ(Read<int>(fresh, "Finans"), 10);
    EXPECT_TRUE(fresh.Exists("resetlendi"));
}

// A child commits transactions of three keys in a loop and is killed at random moments; every
// time a fresh store on the folder must find one whole generation: "Sayac" holds n, "Cift" 2n,
// "Tek" exists exactly when n is odd, and n never goes back.
TEST_F(SaveTransactionTest, KilledCommitsLeaveOneWholeGeneration) {
    constexpr int kKills = 300;
    // A loaded machine gets fewer commits through between kills: then the kills go on (up to
    // five times as many) until enough commits and journal completions were seen.
    constexpr int kMaxKills = 5 * kKills;
    // The fixed seed repeats the sequence of delays from run to run, though not the exact point at
    // which each kill lands.
    std::mt19937 random(20261227);
    std::uniform_int_distribution<int> delayUs(0, 12000);
    int last = 0, completed = 0, discarded = 0, progressed = 0;
    LogCapture log;
    // Runs at least 300 kills. It goes on while 30 or fewer of them saw n grow or while no journal
    // was completed, and stops at 1500 at the latest; the same two limits are checked after the
    // loop.
    for (int i = 0; i < kKills || (i < kMaxKills && (progressed <= kKills / 10 || completed == 0)); ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The fork copied the parent's log capture, whose list would grow without use in the
            // child.
            Log::SetSink([](LogLevel, const std::string&) {});
            SaveStore s(dir.path());
            // Stays 0 when nothing was committed yet; otherwise the child goes on from the last
            // generation the parent verified.
            int n = 0;
            s.Load("Sayac", n);
            for (;;) {
                // For n = 3 the transaction writes 3 and 6 and creates "Tek"; for n = 4 it writes
                // 4 and 8 and deletes it. Neighbouring generations differ in all three keys, so a
                // mix of two cannot pass the checks.
                ++n;
                SaveTransaction txn(s);
                s.Save("Sayac", n);
                s.Save("Cift", 2 * n);
                if (n % 2) s.Save("Tek", true);
                else s.Delete("Tek");
                // The child must not return into the test framework. _exit ends it without running
                // the destructors and exit handlers copied from the parent, and the parent reports
                // this exit as a failure, since it expects death by a signal.
                if (!txn.Commit()) _exit(3);
            }
        }
        ::usleep(static_cast<useconds_t>(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone; the kill alone does not promise that, and two
        // processes would then work on the folder at once.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;

        // Drops the lines of earlier rounds, so that the first line below belongs to this
        // recovery.
        log.lines.clear();
        SaveStore after(dir.path());
        if (!log.lines.empty()) {
            completed += log.lines[0].find("completed") != std::string::npos;
            discarded += log.lines[0].find("never committed") != std::string::npos;
        }
        ASSERT_TRUE(Leftovers(after.directory()).empty()) << "kill " << i;
        // Reads 0 if the child was killed before its first commit ever. The checks still hold
        // then: twice 0 is 0, and "Tek" is missing because 0 is even.
        const int n = Read<int>(after, "Sayac");
        ASSERT_EQ(Read<int>(after, "Cift"), 2 * n) << "kill " << i;
        ASSERT_EQ(after.Exists("Tek"), n % 2 == 1) << "kill " << i << ", n " << n;
        // Equal is allowed, as a kill can come before the child commits anything new. A smaller n
        // would mean that a state already seen on disk was undone.
        ASSERT_GE(n, last) << "a committed generation was lost";
        progressed += n > last;
        last = n;
    }
    EXPECT_GT(progressed, kKills / 10) << "the child rarely got a commit through";
    EXPECT_GT(completed, 0) << "no kill landed between the journal and its removal";
    // The counts go into the test report, where they show how often the kills hit each side of the
    // commit.
    RecordProperty("generations", last);
    RecordProperty("journals_completed", completed);
    RecordProperty("changes_discarded", discarded);
}

}  // namespace
