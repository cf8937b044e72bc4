/*
 * Tests a key-value store kept in a SQLite file, and the command line on top of it, against real
 * files in a temporary folder. The store can go on from memory when the disk fails, so tests of
 * persistence end the first store's scope and read through a second store on the same path. Damage
 * is made directly in the file, with raw SQL or overwritten bytes, and crashes by killing a forked
 * child. Complaints go to a Console whose captured lines are counted, so a result is often checked
 * together with the number of errors it caused.
 */
#include "platform/engine/SettingsStore.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <variant>

#include "app/StoreCommand.h"
#include "platform/engine/Console.h"

namespace dog {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using Value = std::variant<int, float, std::string>;

// Binary mode keeps the bytes as they are, which the comparisons of moved files rely on. A file
// that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, so the bytes are flushed and the file closed before the function
// returns and a store opens it. The parent folder must exist.
void WriteFile(const fs::path& p, std::string_view bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs fixed SQL on a database file behind the store's back, to build fixtures.
void RawSql(const fs::path& p, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only; the calling test runs on, though it is marked
    // as failed.
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    // SQLite allocates the message, so it has to go back through sqlite3_free, which accepts null
    // when there was no error.
    sqlite3_free(error);
    sqlite3_close(db);
}

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "dogsim-store-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the string's own buffer, and
        // templ holds the real folder name afterwards.
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        console_.SetStderr(false);
    }
    // Stores are locals of the test body and so are closed by the time this runs.
    void TearDown() override { fs::remove_all(dir_); }

    fs::path path() const { return dir_ / "settings.db"; }
    // Counts what was captured since the last ClearCapture, so a test that expects an error clears
    // the capture before checking that the next step is quiet.
    int errors() const {
        int n = 0;
        for (const LogLine& l : console_.Captured()) {
            n += l.level == LogLevel::Error;
        }
        return n;
    }
    // Files in the folder whose name starts with settings.db.corrupt- and has no -wal/-shm.
    std::vector<fs::path> movedAside() const {
        // Directory order is unspecified, so a caller that expects several files must not depend
        // on their order.
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string name = e.path().filename().string();
            if (name.starts_with("settings.db.corrupt-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm")) {
                out.push_back(e.path());
            }
        }
        return out;
    }

    fs::path dir_;
    Console console_;
};

void SetValue(SettingsStore& s, const std::string& key, const Value& v) {
    if (const int* i = std::get_if<int>(&v)) {
        s.SetInt(key, *i);
    } else if (const float* f = std::get_if<float>(&v)) {
        s.SetFloat(key, *f);
    } else {
        s.SetString(key, std::get<std::string>(v));
    }
}

// Compares floats by bits: -0 against 0 and NaN against NaN count.
void ExpectValue(const SettingsStore& s, const std::string& key, const Value& v) {
    SCOPED_TRACE(key);
    // The cast works because Value lists int, float and string in the order StoreType uses; a new
    // type has to take the same position in both.
    ASSERT_EQ(s.TypeOf(key), static_cast<StoreType>(v.index()));
    if (const int* i = std::get_if<int>(&v)) {
        // Flipping the lowest bit makes the fallback differ from the expected value, for example 1
        // when 0 is stored, so a read that fell back cannot pass.
        EXPECT_EQ(s.GetInt(key, *i ^ 1), *i);
    } else if (const float* f = std::get_if<float>(&v)) {
        const float got = s.GetFloat(key, 12345.0f);
        // NaN is not equal to itself, so it needs its own check; which NaN comes back is left
        // open.
        if (std::isnan(*f)) {
            EXPECT_TRUE(std::isnan(got));
        } else {
            // As floats 0 and -0 are equal, but their bits are 0x00000000 and 0x80000000, so a
            // lost sign shows up here.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(*f)) << got;
        }
    } else {
        EXPECT_EQ(s.GetString(key, "fallback"), std::get<std::string>(v));
    }
}

const std::vector<Value>& RoundTripValues() {
    // Values that a trip through text or SQL could bend: the limits of int and float, a third,
    // which has no finite decimal form, infinities and NaN. The string with a zero byte is built
    // with its length, 3, since the constructor would otherwise stop after "a". The one with a
    // quote must be stored as data and not run as SQL.
    static const std::vector<Value> values = {
        0,
        -1,
        INT_MAX,
        INT_MIN,
        0.1f,
        -0.0f,
        1.0f / 3.0f,
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),
        16777215.0f,
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(),
        std::string(),
        std::string("h\xc3\xa9llo \xe2\x9c\x93"),
        std::string("a\0b", 3),
        std::string("x'); DROP TABLE settings; --"),
        std::string(100'000, 'z'),
    };
    return values;
}

TEST_F(StoreTest, EveryValueRoundTripsExactlyInMemoryAndAfterReopen) {
    const auto& values = RoundTripValues();
    {
        SettingsStore store(console_, path());
        ASSERT_TRUE(store.persistent());
        for (std::size_t i = 0; i < values.size(); ++i) {
            SetValue(store, fmt::format("k{}", i), values[i]);
            ExpectValue(store, fmt::format("k{}", i), values[i]);
        }
    }
    // The first store is gone with its scope, so these values can have come only from the file.
    SettingsStore reopened(console_, path());
    for (std::size_t i = 0; i < values.size(); ++i) {
        ExpectValue(reopened, fmt::format("k{}", i), values[i]);
    }
    EXPECT_EQ(errors(), 0);
}

TEST_F(StoreTest, AKeyHasOneTypeAndOtherReadsGiveTheFallback) {
    SettingsStore store(console_, path());
    EXPECT_EQ(store.GetInt("absent"), 0);
    EXPECT_EQ(store.GetFloat("absent"), 0.0f);
    EXPECT_EQ(store.GetString("absent"), "");
    EXPECT_FALSE(store.TypeOf("absent"));

    store.SetInt("k", 5);
    // An int is not converted on a float or string read: with 5 stored, GetFloat gives the
    // caller's 2.5.
    EXPECT_EQ(store.GetFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("k", "d"), "d");
    // Setting another type replaces the old entry, so the int is gone and not hidden beside the
    // string.
    store.SetString("k", "x");
    EXPECT_EQ(store.GetInt("k", 7), 7);
    EXPECT_EQ(store.TypeOf("k"), StoreType::String);

    // Keys are case-sensitive.
    store.SetInt("Score", 1);
    EXPECT_FALSE(store.HasKey("score"));
    EXPECT_EQ(store.GetInt("score", -1), -1);
}

// Each pair is two sets of one key; the second must be what a reopened store reads.
TEST_F(StoreTest, TheLastOfTwoSetsIsWhatPersists) {
    // A store that skipped a write whenever the new value compared equal to the old one would fail
    // here: 0.0f == -0.0f holds, and so does 1 == 1.0f, yet a reopened store must give the second
    // value with its type and sign.
    const std::vector<std::pair<Value, Value>> pairs = {
        {1, 1.0f},              // same number, other type
        {std::string("1"), 1},  //
        {0.0f, -0.0f},          // equal as floats, different bits
        {-0.0f, 0.0f},          //
        {std::numeric_limits<float>::quiet_NaN(), 1.0f},
        {3, 3},  // unchanged
    };
    {
        SettingsStore store(console_, path());
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            SetValue(store, fmt::format("k{}", i), pairs[i].first);
            SetValue(store, fmt::format("k{}", i), pairs[i].second);
        }
    }
    SettingsStore reopened(console_, path());
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        ExpectValue(reopened, fmt::format("k{}", i), pairs[i].second);
    }
}

TEST_F(StoreTest, DeletesPersist) {
    {
        SettingsStore store(console_, path());
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetString("c", "3");
        store.DeleteKey("b");
        // Deleting a key that was never set is allowed and leaves the others alone.
        store.DeleteKey("never-set");
        EXPECT_FALSE(store.HasKey("b"));
    }
    {
        SettingsStore store(console_, path());
        EXPECT_EQ(store.GetInt("a"), 1);
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetString("c"), "3");
        store.DeleteAll();
        EXPECT_TRUE(store.List().empty());
    }
    EXPECT_TRUE(SettingsStore(console_, path()).List().empty());
}

TEST_F(StoreTest, SaveCheckpointsTheLogIntoTheDatabaseFile) {
    SettingsStore store(console_, path());
    for (int i = 0; i < 50; ++i) {
        store.SetInt(fmt::format("k{}", i), i);
    }
    fs::path wal = path();
    // Appending with += keeps the full name, giving settings.db-wal, the name SQLite uses for its
    // log; the / operator would start a new path component.
    wal += "-wal";
    // Without this check the size of 0 after Save would prove nothing, since the log might have
    // been empty all along.
    ASSERT_GT(fs::file_size(wal), 0u);
    store.Save();
    EXPECT_EQ(fs::file_size(wal), 0u);
    store.SetInt("after", 1);
    // The first store is still open here, so a second one on the same file must see its commit
    // without a Save.
    EXPECT_EQ(SettingsStore(console_, path()).GetInt("after"), 1);
}

TEST_F(StoreTest, EmptyPathRunsFromMemoryWithoutComplaint) {
    // An empty path is a request to run without a file, so persistent() is false and yet no error
    // is logged, unlike a path that cannot be created.
    SettingsStore store(console_, {});
    store.SetInt("k", 3);
    store.Save();
    EXPECT_EQ(store.GetInt("k"), 3);
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(errors(), 0);
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(StoreTest, CreatesParentFoldersAndTakesAnEmptyFileAsNew) {
    const fs::path nested = dir_ / "a" / "b" / "settings.db";
    SettingsStore(console_, nested).SetInt("k", 1);
    EXPECT_EQ(SettingsStore(console_, nested).GetInt("k"), 1);

    // A file of zero bytes is a valid new database to SQLite, so it must not be treated as damaged
    // and moved aside.
    WriteFile(path(), "");
    SettingsStore store(console_, path());
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(errors(), 0);
    EXPECT_TRUE(movedAside().empty());
}

// Bytes of a store holding a few keys, checkpointed into the one file.
std::string StoreBytes(Console& console, const fs::path& p) {
    {
        SettingsStore s(console, p);
        // The values alone come to 200 * 40 = 8000 bytes, so the table cannot fit in one 4096-byte
        // page and cutting the file there loses real data.
        for (int i = 0; i < 200; ++i) {
            s.SetString(fmt::format("key{}", i), std::string(40, 'v'));
        }
    }
    // The store has closed by now. SQLite folds its log into the database when the last connection
    // closes, so this one file is complete.
    std::string bytes = ReadFile(p);
    fs::remove(p);
    return bytes;
}

// The same store with the root page of its table overwritten: ours, but unreadable.
std::string DamagedStoreBytes(Console& console, const fs::path& p) {
    std::string bytes = StoreBytes(console, p);
    // Offset 4096 is the start of the second page. The first page, with the file header and the
    // stamp in it, stays whole, so the file is still recognised as a store of ours; the length
    // does not change.
    bytes.replace(4096, 64, std::string(64, '\xff'));
    return bytes;
}

TEST_F(StoreTest, DamagedStoreOfOursIsMovedAsideAndKeptAndAFreshStoreStarts) {
    const std::string good = StoreBytes(console_, dir_ / "good.db");
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"damaged page", DamagedStoreBytes(console_, dir_ / "good.db")},
        {"truncated", good.substr(0, 4096)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting each case from an empty folder means that a moved file found later belongs to
        // this case.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        WriteFile(path(), c.bytes);
        console_.ClearCapture();
        {
            SettingsStore store(console_, path());
            EXPECT_TRUE(store.persistent());
            EXPECT_TRUE(store.List().empty());
            store.SetInt("after", 1);
        }
        const std::vector<fs::path> moved = movedAside();
        ASSERT_EQ(moved.size(), 1u);
        // Moving aside must not alter the file: its bytes are what someone would try to recover
        // from.
        EXPECT_EQ(ReadFile(moved[0]), c.bytes);
        ASSERT_EQ(errors(), 1);
        EXPECT_EQ(console_.Count(path().string() + " is unusable"), 1);
        EXPECT_EQ(console_.Count(moved[0].string()), 1);

        console_.ClearCapture();
        // The replacement is an ordinary store: it keeps what was set after the recovery and opens
        // again without an error.
        EXPECT_EQ(SettingsStore(console_, path()).GetInt("after"), 1);
        EXPECT_EQ(errors(), 0);
    }
}

// The log may hold the newest commits a recovery needs; SQLite would discard it beside the
// fresh file, so it moves with its database.
TEST_F(StoreTest, LogFileMovesAsideWithTheDatabase) {
    fs::path wal = path();
    wal += "-wal";
    WriteFile(path(), DamagedStoreBytes(console_, dir_ / "good.db"));
    WriteFile(wal, "log bytes");
    {
        SettingsStore store(console_, path());
        EXPECT_TRUE(store.List().empty());
        store.SetInt("mine", 1);
    }
    const std::vector<fs::path> moved = movedAside();
    ASSERT_EQ(moved.size(), 1u);
    // The log's new name is the database's new name plus -wal, so SQLite would still see the two
    // as a pair.
    fs::path movedWal = moved[0];
    movedWal += "-wal";
    EXPECT_EQ(ReadFile(movedWal), "log bytes");
    EXPECT_EQ(SettingsStore(console_, path()).GetInt("mine"), 1);
}

// Stamped as ours, but without the table we use: a store of ours gone wrong.
TEST_F(StoreTest, OurStampWithTheWrongLayoutIsMovedAside) {
    // The table has the right name but one column, where the store's own table takes a key, a type
    // and a value.
    RawSql(path(), "PRAGMA application_id = 1685022547; CREATE TABLE settings (key TEXT);");
    SettingsStore store(console_, path());
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(movedAside().size(), 1u);
    EXPECT_EQ(errors(), 1);
}

TEST_F(StoreTest, SecondRecoveryDoesNotOverwriteTheFirst) {
    const std::string first = DamagedStoreBytes(console_, dir_ / "good.db");
    // Cutting the first file short gives a second damaged store with different bytes, so the two
    // can be told apart once both are moved.
    const std::string second = first.substr(0, 4096);
    WriteFile(path(), first);
    { SettingsStore store(console_, path()); }
    WriteFile(path(), second);
    { SettingsStore store(console_, path()); }
    std::vector<std::string> kept;
    for (const fs::path& p : movedAside()) {
        kept.push_back(ReadFile(p));
    }
    // Both files must be there with their own contents, so the second recovery has to choose a
    // name that is not taken, even straight after the first.
    EXPECT_THAT(kept, ::testing::UnorderedElementsAre(first, second));
}

TEST_F(StoreTest, BadRowsCostOnlyTheirKeysAndDeleteAllClearsThem) {
    SettingsStore(console_, path()).SetInt("good", 1);
    // The row claims to be an int but its text is not a whole number, so it cannot be loaded.
    RawSql(path(), "INSERT INTO settings VALUES ('bad', 'int', '12x');");
    {
        SettingsStore store(console_, path());
        EXPECT_EQ(store.GetInt("good"), 1);
        EXPECT_FALSE(store.HasKey("bad"));
        EXPECT_EQ(console_.Count("ignoring key 'bad'"), 1);
        EXPECT_TRUE(movedAside().empty());
        // The bad row was not loaded, so deleting just the keys in memory would leave it in the
        // file and the complaint would return at the next opening.
        store.DeleteAll();
    }
    console_.ClearCapture();
    { SettingsStore reopened(console_, path()); }
    EXPECT_EQ(errors(), 0);
}

// A regular file where the parent folder should be: nothing can be created, and the file
// is not ours to move.
TEST_F(StoreTest, UncreatablePathRunsFromMemoryAndSaysSo) {
    WriteFile(dir_ / "blocker", "not a folder");
    const fs::path p = dir_ / "blocker" / "settings.db";
    SettingsStore store(console_, p);
    EXPECT_FALSE(store.persistent());
    store.SetInt("k", 4);
    EXPECT_EQ(store.GetInt("k"), 4);
    // The set after the failed opening adds no second error: the failure is reported once for the
    // store, and the message names the folder that could not be made.
    EXPECT_EQ(errors(), 1);
    EXPECT_EQ(console_.Count(p.parent_path().string()), 1);
    EXPECT_EQ(ReadFile(dir_ / "blocker"), "not a folder");
}

// A full disk, provoked with a file-size limit: root is held to it too, unlike chmod.
TEST_F(StoreTest, FailedWriteIsReportedOnceAndPlayGoesOnFromMemory) {
    {
        SettingsStore store(console_, path());
        store.SetInt("before", 1);

        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        // Only the soft limit goes down, to 1 MiB. The hard limit stays, so the old value can be
        // put back without special rights.
        small.rlim_cur = 1 << 20;
        if (old.rlim_cur < small.rlim_cur) {
            GTEST_SKIP() << "file size already limited below 1 MiB";
        }
        // The destructor undoes both changes however the block is left, a failed ASSERT included.
        // It is declared after the store and so runs before it, which means the store closes with
        // the old limit back in force.
        struct Restore {
            rlimit limit;
            void (*handler)(int);
            ~Restore() {
                setrlimit(RLIMIT_FSIZE, &limit);
                signal(SIGXFSZ, handler);
            }
        } restore{old, signal(SIGXFSZ, SIG_IGN)};  // else going past the limit kills us
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

        // 4 MiB does not fit under the 1 MiB limit, so this write fails. The calls after it go to
        // memory and must not add errors of their own.
        store.SetString("big", std::string(4 << 20, 'x'));
        store.SetInt("after", 2);
        store.DeleteKey("before");
        store.Save();

        EXPECT_FALSE(store.persistent());
        EXPECT_EQ(store.GetString("big").size(), 4u << 20);
        EXPECT_EQ(store.GetInt("after"), 2);
        EXPECT_FALSE(store.HasKey("before"));
        EXPECT_EQ(errors(), 1);
        EXPECT_EQ(console_.Count("cannot save 'big'"), 1);
    }
    console_.ClearCapture();
    SettingsStore reopened(console_, path());
    // The file stays as it was before the failure: "before" is still 1, since its deletion came
    // afterwards and happened only in memory.
    EXPECT_EQ(reopened.GetInt("before"), 1);
    EXPECT_FALSE(reopened.HasKey("big"));
    EXPECT_EQ(errors(), 0);
}

// A child acknowledges each set on a pipe and is SIGKILLed part way; every acknowledged
// set must be in the store it leaves behind.
TEST_F(StoreTest, AcknowledgedSetsSurviveTheProcessBeingKilled) {
    // The lines run from two bytes ("0" and a newline) to five ("4999"), so a 4096-byte pipe holds
    // roughly a thousand at most. The child blocks when it is full and cannot get through 5000
    // sets while the parent is still counting to 500.
    constexpr int kSets = 5000;
    constexpr int kKillAfter = 500;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // A small pipe keeps the child close behind the reader, so the kill lands mid-way.
    fcntl(fds[1], F_SETPIPE_SZ, 4096);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child makes its own console and store and leaves through _exit, so it does not run the
    // test program's exit handlers or go on with the remaining tests.
    if (pid == 0) {
        close(fds[0]);
        Console console;
        console.SetStderr(false);
        SettingsStore store(console, path());
        for (int i = 0; i < kSets; ++i) {
            // The set must return before the line is written, since the line is the promise being
            // tested. One short write to a pipe is not split, so the reader gets whole numbers.
            store.SetInt(fmt::format("k{}", i), i);
            const std::string line = fmt::format("{}\n", i);
            if (write(fds[1], line.data(), line.size()) < 0) {
                _exit(3);
            }
        }
        _exit(0);
    }
    // While the parent holds a write end of its own, the pipe does not reach end of file and the
    // loop below would wait for ever after the child died.
    close(fds[1]);
    FILE* acks = fdopen(fds[0], "r");
    std::vector<int> acknowledged;
    int i = 0;
    // Reading goes on after the kill, because lines still in the pipe are sets the child had
    // finished and they count as acknowledged.
    while (std::fscanf(acks, "%d", &i) == 1) {
        acknowledged.push_back(i);
        if (acknowledged.size() == kKillAfter) {
            kill(pid, SIGKILL);
        }
    }
    std::fclose(acks);
    int status = 0;
    // Waiting makes sure the child is gone, and its file locks with it, before the store is opened
    // again.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child finished before it was killed";
    ASSERT_GE(acknowledged.size(), static_cast<std::size_t>(kKillAfter));
    ASSERT_LT(acknowledged.size(), static_cast<std::size_t>(kSets));

    SettingsStore reopened(console_, path());
    EXPECT_EQ(errors(), 0);
    for (int k : acknowledged) {
        // Stored values start at 0, so the fallback of -1 cannot be mistaken for one.
        ASSERT_EQ(reopened.GetInt(fmt::format("k{}", k), -1), k);
    }
}

// Keys written as one batch stay together however the process dies: a child
// rewrites four keys as one batch over and over and is SIGKILLed part way, at
// whichever statement it is in; the store it leaves holds one whole batch.
TEST_F(StoreTest, ABatchIsAllOrNothingWhenTheProcessIsKilled) {
    constexpr int kRounds = 20000;
    constexpr int kKillAfter = 300;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fcntl(fds[1], F_SETPIPE_SZ, 4096);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        Console console;
        console.SetStderr(false);
        SettingsStore store(console, path());
        for (int i = 1; i <= kRounds; ++i) {
            // The four keys carry the same number, so a batch that was written in part shows up as
            // values that disagree. Counting from 1 keeps a missing key, which reads as 0, apart
            // from a stored one.
            store.Write(SettingsStore::Batch()
                            .Int("TotalScore", i)
                            .Int("watchv", i)
                            .Int("watchtime", i)
                            .String("Firstdate", std::to_string(i)));
            const std::string line = fmt::format("{}\n", i);
            if (write(fds[1], line.data(), line.size()) < 0) {
                _exit(3);
            }
        }
        _exit(0);
    }
    close(fds[1]);
    FILE* acks = fdopen(fds[0], "r");
    int last = 0, i = 0, seen = 0;
    while (std::fscanf(acks, "%d", &i) == 1) {
        last = i;
        if (++seen == kKillAfter) {
            kill(pid, SIGKILL);
        }
    }
    std::fclose(acks);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child finished before it was killed";

    SettingsStore reopened(console_, path());
    EXPECT_EQ(errors(), 0);
    const int v = reopened.GetInt("TotalScore");
    // The child may commit a batch and die before acknowledging it. With 300 as the last number
    // read, 301 in the store is therefore fine and 299 is a loss.
    EXPECT_GE(v, last) << "an acknowledged batch was lost";
    EXPECT_EQ(reopened.GetInt("watchv"), v);
    EXPECT_EQ(reopened.GetInt("watchtime"), v);
    EXPECT_EQ(reopened.GetString("Firstdate"), std::to_string(v));
}

TEST_F(StoreTest, ABatchKeepsItsKeysInMemoryAndOnDiskAndALaterSetOfAKeyWins) {
    {
        SettingsStore store(console_, path());
        store.SetString("watchv", "text");  // a key changes type as with a single set
        // Entries apply in the order they were added, so watchv goes from "text" to 1 and then 2.
        store.Write(SettingsStore::Batch().Int("watchv", 1).Float("f", 0.5f).Int("watchv", 2));
        EXPECT_EQ(store.GetInt("watchv"), 2);
        EXPECT_EQ(store.GetFloat("f"), 0.5f);
        store.Write(SettingsStore::Batch());  // nothing to write is fine
    }
    SettingsStore reopened(console_, path());
    EXPECT_EQ(reopened.GetInt("watchv"), 2);
    EXPECT_EQ(reopened.GetFloat("f"), 0.5f);
    EXPECT_EQ(errors(), 0);
}

// A batch whose third key the disk refuses leaves none of it on disk, however
// far the batch got: the keys before the failure are rolled back with it.
TEST_F(StoreTest, ABatchTheDiskRefusesPartWayLeavesNoneOfItOnDisk) {
    {
        SettingsStore store(console_, path());
        store.SetInt("TotalScore", 50);
        store.SetInt("watchv", 2);
    }
    // The trigger is saved in the database file and so is in force when the store opens it.
    // RAISE(ABORT) undoes just the failing statement and leaves the transaction open, so the two
    // keys written before it disappear only if the store rolls back.
    RawSql(path(),
           "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'watchtime' "
           "BEGIN SELECT RAISE(ABORT, 'disk says no'); END;");
    {
        SettingsStore store(console_, path());
        store.Write(SettingsStore::Batch()
                        .Int("TotalScore", 150)
                        .Int("watchv", 3)
                        .Int("watchtime", 1)
                        .String("Firstdate", "end"));
        EXPECT_EQ(errors(), 1);
        EXPECT_EQ(store.GetInt("watchtime"), 1);  // play goes on from memory
    }
    SettingsStore reopened(console_, path());
    // The old 50 and 2 are back, not 150 and 3, although the first two writes of the batch had
    // succeeded.
    EXPECT_EQ(reopened.GetInt("TotalScore"), 50);
    EXPECT_EQ(reopened.GetInt("watchv"), 2);
    EXPECT_FALSE(reopened.HasKey("watchtime"));
    EXPECT_FALSE(reopened.HasKey("Firstdate"));
}

TEST(StoreDefaultPath, FollowsXdgDataHomeElseHome) {
    struct Case {
        const char* xdg;  // null: unset
        fs::path expected;
    };
    const std::vector<Case> cases = {
        {"/x/data", "/x/data/dogsim/settings.db"},
        {nullptr, "/h/.local/share/dogsim/settings.db"},
        {"", "/h/.local/share/dogsim/settings.db"},
        {"relative/data", "/h/.local/share/dogsim/settings.db"},  // not absolute: ignored
    };
    // The value is copied into a string because setenv may overwrite the memory getenv points to.
    // Null is kept apart from empty, so that an unset variable can be unset again.
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const std::optional<std::string> xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    setenv("HOME", "/h", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
        // An EXPECT lets the test run on after a mismatch, so the restoring lines below are
        // reached; the environment is shared with the rest of the test program.
        EXPECT_EQ(SettingsStore::DefaultPath(), c.expected);
    }
    xdg ? setenv("XDG_DATA_HOME", xdg->c_str(), 1) : unsetenv("XDG_DATA_HOME");
    home ? setenv("HOME", home->c_str(), 1) : unsetenv("HOME");
}

class StoreCommandTest : public StoreTest {
  protected:
    // Fills in the test's store path and empties both streams, so out_ and err_ hold the output of
    // the latest call alone. Returns the exit code.
    int Run(StoreCommandArgs args) {
        args.store = path();
        out_.str("");
        err_.str("");
        return RunStoreCommand(args, console_, out_, err_);
    }
    std::ostringstream out_, err_;
};

TEST_F(StoreCommandTest, ListPrintsKeyTypeValueSortedByKey) {
    {
        SettingsStore store(console_, path());
        store.SetInt("b", 2);
        store.SetString("a", "hello world");
        store.SetFloat("C", 0.1f);
    }
    EXPECT_EQ(Run({.action = "list"}), 0);
    // Keys sort by byte, which puts "C" before "a". The float prints in its short form, and
    // strings are quoted here but not by get.
    EXPECT_EQ(out_.str(), "C float 0.1\na string \"hello world\"\nb int 2\n");
}

TEST_F(StoreCommandTest, SetThenGetPrintsTheValueAlone) {
    struct Case {
        const char* type;
        const char* value;
        const char* printed;
    };
    const std::vector<Case> cases = {
        {"int", "-5", "-5\n"},        {"float", "0.1", "0.1\n"},
        {"float", "1e-3", "0.001\n"}, {"string", "two words", "two words\n"},
        {"string", "", "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value);
        // The cases share one key, so the set also has to replace a value of another type. The
        // empty string is a real value: get prints a bare newline and exits 0, where an absent key
        // exits 1.
        EXPECT_EQ(Run({.action = "set", .key = "k", .type = c.type, .value = c.value}), 0);
        EXPECT_EQ(out_.str(), "");
        EXPECT_EQ(Run({.action = "get", .key = "k"}), 0);
        EXPECT_EQ(out_.str(), c.printed);
    }
}

TEST_F(StoreCommandTest, GetOfAnAbsentKeyExitsOneAndPrintsNothing) {
    // Asking for a key must not create the store as a side effect.
    EXPECT_EQ(Run({.action = "get", .key = "k"}), 1);  // no store file yet
    EXPECT_FALSE(fs::exists(path()));
    SettingsStore(console_, path()).SetInt("K", 1);
    EXPECT_EQ(Run({.action = "get", .key = "k"}), 1);
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(err_.str(), "");
}

TEST_F(StoreCommandTest, BadUsageExitsTwoWithAMessageAndTouchesNothing) {
    // The int must be the whole text, without spaces, and in range: 2147483648 is one past the
    // largest int. 1e39 is beyond the largest float, about 3.4e38. NaN and infinity are refused
    // here although the store itself can hold them.
    const std::vector<StoreCommandArgs> cases = {
        {.action = "set", .key = "k", .type = "int", .value = "12x"},
        {.action = "set", .key = "k", .type = "int", .value = ""},
        {.action = "set", .key = "k", .type = "int", .value = " 1"},
        {.action = "set", .key = "k", .type = "int", .value = "1.5"},
        {.action = "set", .key = "k", .type = "int", .value = "2147483648"},
        {.action = "set", .key = "k", .type = "float", .value = "abc"},
        {.action = "set", .key = "k", .type = "float", .value = "1e39"},
        {.action = "set", .key = "k", .type = "float", .value = "nan"},
        {.action = "set", .key = "k", .type = "float", .value = "-inf"},
        {.action = "set", .key = "k", .type = "bool", .value = "1"},
        {.action = "set", .key = "", .type = "int", .value = "1"},
        {.action = "get"},
        {.action = "drop"},
    };
    for (const StoreCommandArgs& c : cases) {
        SCOPED_TRACE(c.action + " '" + c.key + "' " + c.type + " '" + c.value + "'");
        EXPECT_EQ(Run(c), 2);
        EXPECT_NE(err_.str(), "");
        // Arguments are checked before a store is opened, so a mistake does not leave an empty
        // database behind.
        EXPECT_FALSE(fs::exists(path()));
    }
}

TEST_F(StoreCommandTest, ResetDeletesEveryKey) {
    SettingsStore(console_, path()).SetInt("k", 1);
    EXPECT_EQ(Run({.action = "reset"}), 0);
    EXPECT_EQ(Run({.action = "list"}), 0);
    EXPECT_EQ(out_.str(), "");
}

TEST_F(StoreCommandTest, UnwritableStoreFailsTheSet) {
    WriteFile(dir_ / "blocker", "");
    StoreCommandArgs args{.action = "set", .key = "k", .type = "int", .value = "1"};
    // Run would replace this path with the usual one, so the command is called directly.
    args.store = dir_ / "blocker" / "settings.db";
    EXPECT_EQ(RunStoreCommand(args, console_, out_, err_), 2);
    EXPECT_THAT(err_.str(), HasSubstr("could not be written"));
}

}  // namespace
}  // namespace dog
