/*
 * Exercises the save store on real files in a temporary folder: values of each supported kind go
 * out and come back, and then files are damaged in different ways. A record takes part by listing
 * its members in Fields(), and SaveStore writes each key to its own .sav file. The failure tests
 * share one contract: a bad load reports a status, leaves the caller's value untouched and moves
 * the file aside, so the key can be saved again. Some tests also fork a process, start a thread or
 * swap the log sink, and these have to be undone in order.
 */
#include "engine/save/SaveStore.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

enum class Cup { Bronze, Silver, Gold };
// Used as a map key below, with a one-byte underlying type unlike Cup.
enum class Klass : uint8_t { GroupA, GroupB, GroupC };

// A small record that appears both as a direct member and behind a shared pointer.
struct Node {
    float totalDrift = 0;
    int64_t totalDistance = 0;
    bool operator==(const Node&) const = default;
    // Pairs each name with a pointer to its member. C++ gives the store no list of members by
    // itself, so a new member has to be added here as well.
    static constexpr auto Fields() {
        return std::tuple{MakeField("totalDrift", &Node::totalDrift), MakeField("totalDistance", &Node::totalDistance)};
    }
};

// A record holding a list of enums, used both as a list element and as a map value.
struct Course {
    int32_t index = 0;
    float score = 0;
    std::vector<Cup> cups;
    bool operator==(const Course&) const = default;
    static constexpr auto Fields() {
        return std::tuple{MakeField("index", &Course::index), MakeField("score", &Course::score),
                          MakeField("cups", &Course::cups)};
    }
};

// One field of every kind the store supports.
struct Everything {
    // The defaults matter: a default-constructed Everything is the empty case that one test saves
    // and loads.
    bool flag = false;
    uint8_t day = 0;
    int32_t money = 0;
    int64_t lastSync = 0;
    float volume = 0;
    double precise = 0;
    std::string name;
    Cup cup = Cup::Bronze;
    std::vector<int32_t> screen;
    std::vector<std::string> stickers;
    // Absent and present-but-empty are different states for this member.
    std::optional<std::vector<int32_t>> orgScreenSize;
    Node allTime;
    std::vector<Course> courses;
    std::map<Klass, Course> licenses;
    std::map<std::string, int32_t> counters;
    Vector3 position;
    Quaternion rotation;
    std::shared_ptr<Node> shared;

    // A new kind of member needs an entry here, a value in Sample() and a comparison in
    // ExpectSame().
    static constexpr auto Fields() {
        return std::tuple{MakeField("flag", &Everything::flag),
                          MakeField("day", &Everything::day),
                          MakeField("money", &Everything::money),
                          MakeField("lastSync", &Everything::lastSync),
                          MakeField("volume", &Everything::volume),
                          MakeField("precise", &Everything::precise),
                          MakeField("name", &Everything::name),
                          MakeField("cup", &Everything::cup),
                          MakeField("screen", &Everything::screen),
                          MakeField("stickers", &Everything::stickers),
                          MakeField("orgScreenSize", &Everything::orgScreenSize),
                          MakeField("allTime", &Everything::allTime),
                          MakeField("courses", &Everything::courses),
                          MakeField("licenses", &Everything::licenses),
                          MakeField("counters", &Everything::counters),
                          MakeField("position", &Everything::position),
                          MakeField("rotation", &Everything::rotation),
                          MakeField("shared", &Everything::shared)};
    }
};

// Fills the record with values chosen to break a careless encoding: numeric limits, empty strings
// and lists, and text with unusual bytes.
Everything Sample() {
    Everything e;
    e.flag = true;
    e.day = 255;
    // The lowest 32-bit and the highest 64-bit value show up lost signs and narrowed integers.
    e.money = std::numeric_limits<int32_t>::min();
    e.lastSync = std::numeric_limits<int64_t>::max();
    e.volume = std::bit_cast<float>(0x00000001u);  // smallest denormal survives bit for bit
    // A third has no exact binary form, so passing it through a float would change it.
    e.precise = -1.0 / 3.0;
    // The length is given explicitly because a plain C string would end at the NUL. The text is 30
    // bytes: 12 up to the emoji, 11 for the words up to the NUL, the NUL itself and 6 after it.
    e.name = std::string("Pilot \xc5\x9f\xf0\x9f\x98\x80 with a NUL\0inside", 30);
    e.cup = Cup::Gold;
    e.screen = {1920, 1080};
    e.stickers = {"", "red", "blue"};
    e.orgScreenSize = std::vector<int32_t>{2400, 1080};
    // The distance does not fit in 32 bits.
    e.allTime = {12.5f, 1234567890123};
    e.courses = {{0, 61.25f, {Cup::Gold, Cup::Silver}}, {1, 70.5f, {}}};
    // GroupB is listed first, but the map sorts by key, so iteration starts with GroupA and its
    // default Course.
    e.licenses = {{Klass::GroupB, {3, 1.5f, {Cup::Bronze}}}, {Klass::GroupA, {}}};
    e.counters = {{"a", 1}, {"b", -2}};
    e.position = {1.5f, -2.25f, 1e30f};
    e.rotation = {0.1f, 0.2f, 0.3f, 0.927362f};
    e.shared = std::make_shared<Node>(Node{3, 4});
    return e;
}

// Compares member by member, because Everything has no equality operator and some members need
// special care.
void ExpectSame(const Everything& a, const Everything& b) {
    EXPECT_EQ(a.flag, b.flag);
    EXPECT_EQ(a.day, b.day);
    EXPECT_EQ(a.money, b.money);
    EXPECT_EQ(a.lastSync, b.lastSync);
    // Compared as bits, so that a denormal flushed to zero or a changed sign of zero would be
    // noticed.
    EXPECT_EQ(std::bit_cast<uint32_t>(a.volume), std::bit_cast<uint32_t>(b.volume));
    EXPECT_EQ(a.precise, b.precise);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.cup, b.cup);
    EXPECT_EQ(a.screen, b.screen);
    EXPECT_EQ(a.stickers, b.stickers);
    EXPECT_EQ(a.orgScreenSize, b.orgScreenSize);
    EXPECT_EQ(a.allTime, b.allTime);
    EXPECT_EQ(a.courses, b.courses);
    EXPECT_EQ(a.licenses, b.licenses);
    EXPECT_EQ(a.counters, b.counters);
    EXPECT_EQ(a.position.x, b.position.x);
    EXPECT_EQ(a.position.y, b.position.y);
    EXPECT_EQ(a.position.z, b.position.z);
    EXPECT_EQ(a.rotation.x, b.rotation.x);
    EXPECT_EQ(a.rotation.w, b.rotation.w);
    // Both must be null or both set before either is dereferenced. The pointed-to values are
    // compared, since loading creates a new Node at another address.
    ASSERT_EQ(a.shared == nullptr, b.shared == nullptr);
    if (a.shared) {
        EXPECT_EQ(*a.shared, *b.shared);
    }
}

class SaveStoreTest : public ::testing::Test {
protected:
    TempDirectory dir;
    // Members are built in order of declaration, so the folder exists before the store receives
    // its path, and the store is destroyed before the folder.
    SaveStore store{dir.path()};
};

template <class T>
void ExpectRoundTrip(SaveStore& store, const std::string& key, const T& value) {
    // A failed ASSERT leaves only this helper; the calling test goes on with its next key.
    ASSERT_TRUE(store.Save(key, value)) << key;
    // Starts from a default value, so a load that reports success without writing anything fails
    // the comparison for non-default values.
    T back{};
    SaveResult r = store.Load(key, back);
    ASSERT_TRUE(r) << key << ": " << r.error;
    EXPECT_EQ(back, value) << key;
}

// The type of the argument decides the stored kind. This is why some literals are braced:
// uint8_t{255} is saved as a byte, while a plain 255 would be an int.
TEST_F(SaveStoreTest, OneCallSaveAndLoadOfEverySimpleKind) {
    ExpectRoundTrip(store, "resetlendi", true);
    ExpectRoundTrip(store, "oyunGosterim", std::numeric_limits<int32_t>::min());
    ExpectRoundTrip(store, "LastServicesSync", int64_t{-1234567890123456789});
    ExpectRoundTrip(store, "GirOdul", uint8_t{255});
    ExpectRoundTrip(store, "volume", -0.125f);
    ExpectRoundTrip(store, "c", std::string("\xc3\xa9t\xc3\xa9 \"quoted\"\n"));
    ExpectRoundTrip(store, "Basarimlar", std::vector<std::string>{"first", "", "third"});
    ExpectRoundTrip(store, "bedavalar", std::vector<int32_t>{0, 6, -1});
    // An empty list still has to produce a file that loads.
    ExpectRoundTrip(store, "davetler", std::vector<std::string>{});
    EXPECT_TRUE(store.Exists("resetlendi"));
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "saves" / "resetlendi.sav"));
}

TEST_F(SaveStoreTest, RecordWithNestedRecordsListsMapsVectorsAndQuaternionsRoundTrips) {
    const Everything written = Sample();
    SaveWriter w = store.OpenWriter("UzakProfili");
    ASSERT_TRUE(w.Write(written));
    // The refused second Write must not spoil the first one, which is saved on the next line and
    // compared below.
    EXPECT_EQ(w.Write(written).status, SaveStatus::Misuse) << "a writer holds exactly one value";
    ASSERT_TRUE(w.Save());
    w.Release();
    // After Release the writer has nothing left to save.
    EXPECT_EQ(w.Save().status, SaveStatus::Misuse);

    SaveReader rd = store.OpenReader("UzakProfili");
    Everything back;
    SaveResult r = rd.Read(back);
    // The reader is released before the result is checked, so a failed read does not leave it
    // open.
    rd.Release();
    ASSERT_TRUE(r) << r.error;
    ExpectSame(back, written);

    // Empty containers and missing optional values come back empty, not defaulted to something.
    Everything empty;
    ASSERT_TRUE(store.Save("UzakProfili", empty));
    // Starts from a full record: a load that appended to lists or skipped absent values would
    // leave some of the sample behind.
    Everything again = Sample();
    ASSERT_TRUE(store.Load("UzakProfili", again));
    ExpectSame(again, empty);
}

TEST_F(SaveStoreTest, MissingKeysAndDeletion) {
    // A value that is never saved, so an overwrite by a failed load would show.
    int32_t value = 7;
    EXPECT_FALSE(store.Exists("Finans"));
    EXPECT_EQ(store.Load("Finans", value).status, SaveStatus::Missing);
    EXPECT_EQ(value, 7) << "a failed load leaves the caller's value alone";
    EXPECT_TRUE(store.Delete("Finans")) << "deleting a missing key does nothing";

    // The literal is an int, matching the int32_t it is loaded into; another kind would be treated
    // as damage.
    ASSERT_TRUE(store.Save("Finans", 500));
    ASSERT_TRUE(store.Delete("Finans"));
    EXPECT_FALSE(store.Exists("Finans"));
    EXPECT_EQ(store.Load("Finans", value).status, SaveStatus::Missing);
}

TEST_F(SaveStoreTest, KeysThatCouldEscapeTheFolderAreRefused) {
    // In turn: empty, a parent path, a subfolder, a dot, a leading dot, a space, and one character
    // more than the limit of 100.
    for (const std::string& key :
         std::vector<std::string>{"", "../escape", "a/b", "a.b", ".hidden", "with space", std::string(101, 'k')}) {
        EXPECT_EQ(store.Save(key, 1).status, SaveStatus::InvalidKey) << key;
        // For a refused key Exists simply answers false, while Save and Load say why.
        EXPECT_FALSE(store.Exists(key));
        int v = 0;
        EXPECT_EQ(store.Load(key, v).status, SaveStatus::InvalidKey) << key;
    }
    // This is where "../escape" would land if it were joined to the saves folder.
    EXPECT_FALSE(fs::exists(dir.path() / "escape.sav"));
    // Exactly 100 characters is still allowed.
    EXPECT_TRUE(store.Save(std::string(100, 'k'), 1));
}

// The writing process dies part-way through the file (it exceeds its file-size limit and is
// killed by SIGXFSZ): the old file must still load, and the next save must work.
TEST_F(SaveStoreTest, InterruptedWriteLeavesTheOldFile) {
    const std::vector<std::string> old{"old", "value"};
    ASSERT_TRUE(store.Save("Istatistik", old));

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The limits below apply to the child alone, so the parent can go on writing files.
    if (child == 0) {
        // SIGXFSZ normally dumps core; a limit of zero prevents a core file.
        rlimit core{0, 0};
        setrlimit(RLIMIT_CORE, &core);
        rlimit size{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &size);
        // If the signal were inherited as ignored, the write would fail with an error instead of
        // killing the process.
        std::signal(SIGXFSZ, SIG_DFL);
        // 2000 texts of 100 characters are 200,000 bytes, far above the limit of 4096, so the
        // write cannot finish.
        store.Save("Istatistik", std::vector<std::string>(2000, std::string(100, 'x')));
        // _exit skips destructors and exit handlers, so the child would not delete the temporary
        // folder that the parent still uses.
        _exit(0);  // not reached when the write is cut off
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Had the child reached _exit(0), it would count as a normal exit and the test would prove
    // nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child should have been killed mid-write";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_TRUE(fs::exists(dir.path() / "saves" / "Istatistik.sav.tmp")) << "the cut-off write went to the temporary file";

    std::vector<std::string> back;
    SaveResult r = store.Load("Istatistik", back);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(back, old);

    // The leftover temporary file is still there, and this save has to succeed in spite of it.
    const std::vector<std::string> next(50, "new");
    ExpectRoundTrip(store, "Istatistik", next);
}

// A named way to spoil a save file, so that one test body can run through them all.
struct Damage {
    const char* name;
    void (*apply)(const fs::path& file);
};

// Cuts three bytes off the end; the file must be at least that long.
void Truncate(const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 3); }
void FlipPayloadByte(const fs::path& f) {
    std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
    // Goes past the header to the sixth payload byte. Opening for both reading and writing keeps
    // the rest of the file, so the length and header stay as they were.
    io.seekp(SaveStore::kHeaderSize + 5);
    io.put('\x5a');
}
void WrongMagic(const fs::path& f) {
    std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
    // A new stream starts at offset 0, so this replaces the first byte of the header.
    io.put('X');
}
// The temporary stream closes at the end of the statement, so the bytes are on file before the
// load.
void AppendGarbage(const fs::path& f) { std::ofstream(f, std::ios::app | std::ios::binary) << "tail"; }
// Leaves not even a header to read.
void MakeEmpty(const fs::path& f) { fs::resize_file(f, 0); }

// A damaged key is moved aside and reported while every other key still loads.
TEST_F(SaveStoreTest, DamagedFileIsQuarantinedWhileOtherKeysLoad) {
    const Damage damages[] = {{"truncated", Truncate},        {"flipped byte", FlipPayloadByte},
                              {"wrong magic", WrongMagic},    {"trailing bytes", AppendGarbage},
                              {"empty file", MakeEmpty}};
    std::vector<std::string> lines;
    // The sink refers to the local list, so the previous one is put back before the list goes out
    // of scope.
    Log::Sink previous = Log::SetSink([&](LogLevel, const std::string& text) { lines.push_back(text); });
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        // Each round writes the key afresh, because the previous round moved its file aside.
        ASSERT_TRUE(store.Save("Profil", Sample()));
        ASSERT_TRUE(store.Save("Finans", 36000));
        ASSERT_TRUE(store.Save("Basarimlar", std::vector<std::string>{"a"}));
        d.apply(store.PathOf("Profil"));

        Everything profile;
        // Differs from both the default and the sample's amount, so either one leaking in would be
        // noticed.
        profile.money = 99;
        SaveResult r = store.Load("Profil", profile);
        EXPECT_EQ(r.status, SaveStatus::Corrupt);
        EXPECT_EQ(profile.money, 99) << "the caller keeps its default";
        EXPECT_FALSE(store.Exists("Profil"));
        EXPECT_TRUE(fs::exists(store.QuarantinePathOf("Profil")));
        // Later rounds get numbered names such as Profil.bad.2, which still contain this text.
        EXPECT_NE(r.error.find("Profil.bad"), std::string::npos) << r.error;

        int32_t money = 0;
        std::vector<std::string> achievements;
        // These files were saved beside the damaged one and must not be affected by it.
        EXPECT_TRUE(store.Load("Finans", money));
        EXPECT_EQ(money, 36000);
        EXPECT_TRUE(store.Load("Basarimlar", achievements));
        EXPECT_EQ(achievements.size(), 1u);
    }
    Log::SetSink(previous);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("moved aside as Profil.bad"), std::string::npos) << lines.back();
}

// Each damaged copy of a key is kept: a later quarantine never replaces an earlier one.
TEST_F(SaveStoreTest, RepeatedQuarantinesOfAKeyKeepEveryCopy) {
    // Reads a whole file as raw bytes, so that copies can be compared exactly.
    auto bytesOf = [](const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::vector<std::string> damaged;
    for (int32_t v : {100, 200, 300}) {
        ASSERT_TRUE(store.Save("Finans", v));
        Truncate(store.PathOf("Finans"));
        // Taken before the load, which moves the file away.
        damaged.push_back(bytesOf(store.PathOf("Finans")));
        int32_t money = 0;
        SaveResult r = store.Load("Finans", money);
        ASSERT_EQ(r.status, SaveStatus::Corrupt);
        // The list size is also the number of the copy just made: 1, 2, then 3. The error has to
        // name that very file.
        EXPECT_NE(r.error.find(store.QuarantinePathOf("Finans", static_cast<int>(damaged.size())).filename().string()),
                  std::string::npos)
            << r.error;
    }
    // The first copy carries no number; later ones have theirs appended.
    EXPECT_EQ(store.QuarantinePathOf("Finans", 1).filename(), "Finans.bad");
    EXPECT_EQ(store.QuarantinePathOf("Finans", 3).filename(), "Finans.bad.3");
    for (int copy = 1; copy <= 3; ++copy) {
        SCOPED_TRACE(copy);
        // Copies count from 1 and the list from 0. Matching bytes show that the file was moved
        // unchanged and that later copies did not overwrite it.
        EXPECT_EQ(bytesOf(store.QuarantinePathOf("Finans", copy)), damaged[static_cast<size_t>(copy - 1)]);
    }
    EXPECT_FALSE(fs::exists(store.QuarantinePathOf("Finans", 4)));
}

// A FIFO where a save file should be must neither block the load nor stay in the key's place.
TEST_F(SaveStoreTest, FifoInPlaceOfASaveFileIsQuarantinedWithoutBlocking) {
    // Nothing has been saved yet, so the folder is created here for mkfifo to work in.
    fs::create_directories(store.directory());
    const fs::path path = store.PathOf("Profil");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // A load stuck in open() is released by a writer after a few seconds, so a fault fails the
    // test instead of hanging it.
    std::atomic<bool> done{false};
    std::thread rescue([&] {
        // Waits up to 300 times 10 ms, about three seconds, and stops early once the load is done.
        for (int i = 0; i < 300 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (done) return;
        // Opening the write end wakes a reader blocked in open(). If nobody is reading, O_NONBLOCK
        // makes this call fail at once, so the rescue thread cannot get stuck itself.
        int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    });
    const auto start = std::chrono::steady_clock::now();
    Everything profile;
    SaveResult r = store.Load("Profil", profile);
    // Measured before the join, which may wait for one more sleep of the thread.
    const auto took = std::chrono::steady_clock::now() - start;
    done = true;
    // Joined before the first ASSERT that could leave the test, because destroying a running
    // std::thread ends the program and the thread uses local variables.
    rescue.join();
    // One second is well under the rescue delay, so a load that had to be rescued still fails
    // here.
    EXPECT_LT(took, std::chrono::seconds(1)) << "the load waited on the FIFO";
    EXPECT_EQ(r.status, SaveStatus::Corrupt) << r.error;
    EXPECT_NE(r.error.find("not a regular file"), std::string::npos) << r.error;
    // The FIFO itself was moved, not copied or replaced by a file.
    EXPECT_TRUE(fs::is_fifo(store.QuarantinePathOf("Profil")));
    // symlink_status looks at the entry itself, so even a dangling link left at the path would
    // count as present.
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
    ASSERT_TRUE(store.Save("Profil", Sample())) << "the key's place is free again";
    ASSERT_TRUE(store.Load("Profil", profile));
    ExpectSame(profile, Sample());
}

// Stored kinds are not converted, not even from a small integer to a wider one. A mismatch is
// handled like damage, so changing the type of a saved key loses its old value to quarantine.
TEST_F(SaveStoreTest, ReadingAKeyAsAnotherKindQuarantinesIt) {
    ASSERT_TRUE(store.Save("GirOdul", uint8_t{3}));
    int64_t wrong = 0;
    EXPECT_EQ(store.Load("GirOdul", wrong).status, SaveStatus::Corrupt);
    EXPECT_TRUE(fs::exists(store.QuarantinePathOf("GirOdul")));
}

// A well-formed file (good header and checksum) whose lengths run past its end must be refused
// before anything is allocated for them.
TEST_F(SaveStoreTest, LengthsPastTheEndOfTheFileAreRefused) {
    SaveEncoder payload;
    // Claims 0xFFFFFFFF entries in a four-byte count, while only one text follows.
    payload.Unsigned(0xFFFFFFFFu, 4);  // a list of four billion texts
    payload.Text("one");
    // Commit takes ready-made payload bytes, so the file passes the outer checks and only decoding
    // can reject it.
    ASSERT_TRUE(store.Commit("davetler", SaveValueKind::List, payload.bytes()));
    std::vector<std::string> list{"kept"};
    SaveResult r = store.Load("davetler", list);
    EXPECT_EQ(r.status, SaveStatus::Corrupt);
    EXPECT_NE(r.error.find("runs past the end"), std::string::npos) << r.error;
    // The decoded part must not reach the caller's list, which still holds its old entry.
    EXPECT_EQ(list, std::vector<std::string>{"kept"});

    SaveEncoder badBool;
    // A bool is stored as one byte, and 2 is neither true nor false. The length is right this
    // time, so it is the value itself that must be refused.
    badBool.U8(2);
    ASSERT_TRUE(store.Commit("resetlendi", SaveValueKind::Bool, badBool.bytes()));
    bool flag = false;
    EXPECT_EQ(store.Load("resetlendi", flag).status, SaveStatus::Corrupt);
}

}  // namespace
