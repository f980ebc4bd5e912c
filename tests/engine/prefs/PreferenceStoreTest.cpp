/*
 * Checks the preference store against real files: typed values must survive closing, crashes and
 * kills, and trouble with the file must never cost the player what was saved. Most tests open a
 * store in a fresh temporary folder, act on it, then look at the result through a second store,
 * through plain SQLite or through the bytes on disk. Damage and trouble are kept apart: a damaged
 * file is moved aside and replaced, while a locked, full or forbidden one is left as it is and the
 * values live in memory. Captured log lines show what the player is told, and how often.
 */
#include "engine/prefs/PreferenceStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "tests/support/Player.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using testing_support::AsPlayer;
using testing_support::kPlayer;
using testing_support::TempFolder;
using Value = std::variant<int32_t, float, std::string>;
using namespace std::string_literals;

// Reads in binary so that bytes such as NUL come through unchanged. A file that cannot be opened
// reads as an empty string.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// The mask keeps the set-id and sticky bits as well as the permissions, so a comparison with 0600
// also fails when one of those is set.
unsigned Mode(const std::filesystem::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// Runs SQL on the file directly, around the store.
std::string RawQuery(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // The create flag lets the damage cases build a database from nothing. No busy timeout is set
    // on this connection, so a lock in the way shows up at once as a failed expectation.
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    std::string result;
    sqlite3_stmt* stmt = nullptr;
    // SQLite compiles just the first statement of the text here, so several statements need
    // several calls.
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (!result.empty()) result += "\n";
        // Only the first column of each row is kept, so a query that wants more has to join the
        // values itself, as in key || '=' || value. A NULL adds no text.
        if (auto* t = sqlite3_column_text(stmt, 0)) result += reinterpret_cast<const char*>(t);
    }
    EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

// The prefix also matches the copy of a journal, whose name is that of its database copy with
// "-wal" at the end. Sorting puts the shorter name first, so the first entry is the database and
// not its journal.
std::vector<std::filesystem::path> CorruptCopies(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().starts_with("prefs.sqlite3.corrupt-")) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Picks the setter from the type the variant holds, and expects true, which means the value
// reached the file and was not just kept in memory.
void Store(PreferenceStore& store, const std::string& key, const Value& v) {
    bool ok = std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, int32_t>) return store.SetInt(key, x);
            if constexpr (std::is_same_v<T, float>) return store.SetFloat(key, x);
            if constexpr (std::is_same_v<T, std::string>) return store.SetString(key, x);
        },
        v);
    EXPECT_TRUE(ok);
}

// The defaults passed here, -7 and "default", differ from every value the tests store, so a
// missing entry or one of the wrong type cannot pass as a match.
void ExpectHolds(const PreferenceStore& store, const std::string& key, const Value& v) {
    SCOPED_TRACE("key " + key);
    if (auto* i = std::get_if<int32_t>(&v)) {
        EXPECT_EQ(store.GetInt(key, -7), *i);
    } else if (auto* f = std::get_if<float>(&v)) {
        // Bit for bit: -0, NaN and the smallest subnormal must come back as they went in.
        EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat(key, -7.f)), std::bit_cast<uint32_t>(*f));
    } else {
        EXPECT_EQ(store.GetString(key, "default"), std::get<std::string>(v));
    }
}

TEST(PreferenceStoreTest, ValuesComeBackExactlyAfterReopening) {
    TempFolder tmp;
    // These sit at the edges of what each type can hold. The string literals with the s suffix
    // know their length, so "a\0b" is three characters and a store that stopped at the NUL would
    // fail. The keys and values with quotes and SQL in them must be kept as plain data.
    const std::vector<std::pair<std::string, Value>> cases = {
        {"level", int32_t{3}},
        {"min", std::numeric_limits<int32_t>::min()},
        {"max", std::numeric_limits<int32_t>::max()},
        {"tenth", 0.1f},
        {"negative zero", -0.0f},
        {"largest", std::numeric_limits<float>::max()},
        {"subnormal", std::numeric_limits<float>::denorm_min()},
        {"infinity", -std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"empty", ""s},
        {"LastSignedTime", "12/18/2026 9:46:05 AM"s},
        {"中文键", "扫除 ✓"s},
        {"nul inside", "a\0b"s},
        {"'; DROP TABLE prefs; --", "\"); DELETE FROM prefs; --"s},
        {"", "the empty key"s},
    };
    {
        PreferenceStore store(tmp / "prefs.sqlite3");
        for (const auto& [key, v] : cases) Store(store, key, v);
        // The same check runs before and after reopening, which tells a value that was stored
        // wrongly from one that was lost on the way to the file.
        for (const auto& [key, v] : cases) ExpectHolds(store, key, v);
    }
    PreferenceStore reopened(tmp / "prefs.sqlite3");
    EXPECT_FALSE(reopened.InMemory());
    for (const auto& [key, v] : cases) ExpectHolds(reopened, key, v);
    // An equal count shows that no two keys were merged and that no extra entry appeared.
    EXPECT_EQ(reopened.Entries().size(), cases.size());
}

TEST(PreferenceStoreTest, ReadingAnotherTypeGivesTheCallersDefault) {
    TempFolder tmp;
    PreferenceStore store(tmp / "prefs.sqlite3");
    store.SetInt("k", 1);
    // There is no conversion between types: the integer 1 read as a float gives the caller's 2.5
    // and not 1.0.
    EXPECT_EQ(store.GetFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("k", "d"), "d");
    EXPECT_EQ(store.GetInt("k", 9), 1);

    // A write of another type replaces the entry with its new type.
    store.SetString("k", "1");
    // The text "1" is not parsed as a number either, so the integer read falls back to 9.
    EXPECT_EQ(store.GetInt("k", 9), 9);
    EXPECT_EQ(store.GetString("k", "d"), "1");
    store.SetFloat("k", 1.f);
    EXPECT_EQ(store.GetInt("k", 9), 9);
    EXPECT_EQ(store.GetString("k", "d"), "d");
    EXPECT_EQ(store.GetFloat("k", 0.f), 1.f);
    EXPECT_TRUE(store.HasKey("k"));
    // Three writes to one key leave one entry, with the type of the last write.
    ASSERT_EQ(store.Entries().size(), 1u);
    EXPECT_EQ(store.Entries()[0].Type(), PrefType::Float);
}

TEST(PreferenceStoreTest, HasDeleteAndDeleteAll) {
    TempFolder tmp;
    PreferenceStore store(tmp / "prefs.sqlite3");
    EXPECT_EQ(store.GetInt("absent", 4), 4);
    EXPECT_EQ(store.GetString("absent", "x"), "x");
    EXPECT_FALSE(store.HasKey("absent")) << "reading an absent key must not create it";

    store.SetInt("a", 1);
    store.SetString("b", "two");
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_TRUE(store.DeleteKey("a"));
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", -1), -1);
    EXPECT_TRUE(store.HasKey("b"));
    // The result of a deletion tells whether it was carried out, not whether the key was there, so
    // an absent key also gives true.
    EXPECT_TRUE(store.DeleteKey("never there"));

    store.SetFloat("c", 3.f);
    EXPECT_TRUE(store.DeleteAll());
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_TRUE(store.Entries().empty());
}

TEST(PreferenceStoreTest, EntriesAreSortedByKeyWithTheirTypes) {
    TempFolder tmp;
    PreferenceStore store(tmp / "prefs.sqlite3");
    store.SetString("b", "x y");
    store.SetInt("a", -2);
    store.SetFloat("C", 0.1f);
    // Keys sort by their bytes and not by alphabet, which puts the capital "C" before "a".
    auto entries = store.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "C");
    EXPECT_EQ(entries[0].Type(), PrefType::Float);
    // The float nearest to 0.1 is slightly larger than 0.1, yet the text is the short form and not
    // a long row of digits.
    EXPECT_EQ(entries[0].ValueText(), "0.1");
    EXPECT_EQ(entries[1].key, "a");
    EXPECT_EQ(entries[1].ValueText(), "-2");
    EXPECT_EQ(entries[2].key, "b");
    EXPECT_EQ(entries[2].ValueText(), "x y");
    EXPECT_STREQ(PrefTypeName(entries[2].Type()), "string");
}

TEST(PreferenceStoreTest, ValuesWrittenByOneProcessAreReadByTheNext) {
    TempFolder tmp;
    auto file = tmp / "prefs.sqlite3";
    // The fork comes before the parent opens its store, because an SQLite connection must not be
    // carried across a fork into the child.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The writer ends without closing the store, as a crashed game would.
        PreferenceStore store(file);
        bool ok =
            store.SetInt("level", 2) && store.SetFloat("volume", 0.75f) && store.SetString("name", "扫");
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child's own expectations would not reach this process, so it reports through its exit
    // status: 0 when all three writes returned true.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("level", 0), 2);
    EXPECT_EQ(store.GetFloat("volume", 0.f), 0.75f);
    EXPECT_EQ(store.GetString("name", ""), "扫");
}

TEST(PreferenceStoreTest, FolderAndFilesArePrivateWhateverTheUmask) {
    TempFolder tmp;
    auto folder = tmp / "data" / "scour";
    auto file = folder / "prefs.sqlite3";
    // With a umask of 0 the system takes no permission bits away, so private modes can only come
    // from the store itself. The umask belongs to the whole process and is put back once the store
    // has closed.
    mode_t old = ::umask(0);
    {
        PreferenceStore store(file);
        store.SetInt("level", 1);
        EXPECT_EQ(Mode(folder), 0700u);
        EXPECT_EQ(Mode(file), 0600u);
        // The journal lives beside the file while the store is open (WAL).
        EXPECT_EQ(Mode(file.string() + "-wal"), 0600u);
        EXPECT_EQ(Mode(file.string() + "-shm"), 0600u);
    }
    ::umask(old);
    // WAL mode is recorded in the database file, so a separate connection still sees it after the
    // store has closed.
    EXPECT_EQ(RawQuery(file, "PRAGMA journal_mode"), "wal");

    // A file left readable by others (made by hand) is made private when opened.
    ::chmod(file.c_str(), 0644);
    PreferenceStore again(file);
    EXPECT_EQ(Mode(file), 0600u);
    EXPECT_EQ(again.GetInt("level", 0), 1);
}

// The maker is a plain function pointer. The lambdas in the table fit because they capture
// nothing, so a new case has to work from the path alone.
struct DamagedCase {
    const char* name;
    void (*make)(const std::filesystem::path& file);
};

// Builds a sound table and then spoils everything but its first page. The first page still looks
// like a database, so the damage shows only when the table's own pages are read.
void MakeDamagedPage(const std::filesystem::path& file) {
    RawQuery(file, "PRAGMA page_size=4096");
    RawQuery(file,
             "CREATE TABLE prefs(key TEXT NOT NULL PRIMARY KEY, type TEXT NOT NULL, value) WITHOUT ROWID");
    // The 400 rows of 200 characters come to at least 80,000 bytes, well over the four pages of
    // 4096 bytes (16,384) that the check below asks for.
    RawQuery(file,
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
             "INSERT INTO prefs SELECT 'key' || i, 'string', printf('%.200c', 'x') FROM n");
    std::string bytes = ReadFile(file);
    // A failed assertion here leaves only this helper and not the test that called it.
    ASSERT_GT(bytes.size(), 4u * 4096);
    // Smash the table's pages behind the header page.
    std::memset(bytes.data() + 4096, 0xA5, bytes.size() - 4096);
    WriteFile(file, bytes);
}

TEST(PreferenceStoreTest, AnUnusableFileIsMovedAsideAndTheStoreStartsEmpty) {
    // Each case is unusable in another way: no database at all, the right first 16 bytes with
    // garbage behind them, broken pages, a sound database whose prefs table has other columns, and
    // garbage with a journal beside it.
    const DamagedCase cases[] = {
        {"text", [](const auto& f) { WriteFile(f, "this is not a database\n"); }},
        {"header then garbage",
         [](const auto& f) { WriteFile(f, "SQLite format 3\0"s + std::string(5000, 'z')); }},
        {"damaged pages", MakeDamagedPage},
        {"foreign table", [](const auto& f) { RawQuery(f, "CREATE TABLE prefs(a, b)"); }},
        {"garbage with a journal",
         [](const auto& f) {
             WriteFile(f, std::string(8192, '\x01'));
             WriteFile(f.string() + "-wal", "not a journal either");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        auto file = tmp / "prefs.sqlite3";
        c.make(file);
        // The bytes are noted before the store opens, since opening it moves the file and puts a
        // new one in its place.
        bool wasFile = std::filesystem::is_regular_file(file);
        std::string before = wasFile ? ReadFile(file) : "";
        bool hadWal = std::filesystem::exists(file.string() + "-wal");
        std::string walBefore = hadWal ? ReadFile(file.string() + "-wal") : "";

        LogCapture capture;
        PreferenceStore store(file);
        EXPECT_FALSE(store.InMemory());
        EXPECT_TRUE(capture.Has(LogLevel::Error, file.string()));
        EXPECT_TRUE(capture.Has(LogLevel::Error, "moved it aside to " + file.string() + ".corrupt-"));

        auto copies = CorruptCopies(tmp.Path());
        // The journal copy matches the same prefix, so the case with a journal may list more than
        // one file. The cases without one are held to exactly one further down.
        ASSERT_GE(copies.size(), 1u);
        if (wasFile) {
            EXPECT_EQ(ReadFile(copies[0]), before) << "the damaged file is kept as it was";
            EXPECT_EQ(Mode(copies[0]), 0600u);
        }
        if (hadWal) {
            auto walCopy = copies[0].string() + "-wal";
            ASSERT_TRUE(std::filesystem::exists(walCopy)) << "its journal goes with it";
            EXPECT_EQ(ReadFile(walCopy), walBefore);
        } else {
            EXPECT_EQ(copies.size(), 1u);
        }

        EXPECT_TRUE(store.Entries().empty());
        // The new file must be a working store in its place: it takes a write, gives it back and
        // passes SQLite's own check.
        EXPECT_TRUE(store.SetInt("level", 2));
        EXPECT_EQ(store.GetInt("level", 0), 2);
        EXPECT_EQ(RawQuery(file, "PRAGMA integrity_check"), "ok");
    }
}

TEST(PreferenceStoreTest, TwoDamagedFilesInOneSecondKeepBothCopies) {
    TempFolder tmp;
    auto file = tmp / "prefs.sqlite3";
    WriteFile(file, "first");
    { PreferenceStore store(file); }
    ::unlink((file.string() + "-wal").c_str());
    ::unlink((file.string() + "-shm").c_str());
    // The journal files of the fresh store are removed first, so the second opening meets the
    // garbage alone. The two openings follow each other closely, and the second copy still needs a
    // name of its own, or it would replace the first.
    WriteFile(file, "second garbage file");
    { PreferenceStore store(file); }
    auto copies = CorruptCopies(tmp.Path());
    ASSERT_EQ(copies.size(), 2u);
    std::vector<std::string> contents = {ReadFile(copies[0]), ReadFile(copies[1])};
    // The names need not sort in the order in which the copies were made, so the contents are
    // compared in any order.
    EXPECT_THAT(contents, testing::UnorderedElementsAre("first", "second garbage file"));
}

TEST(PreferenceStoreTest, BadEntriesReadAsTheDefaultWithAnErrorLine) {
    TempFolder tmp;
    auto file = tmp / "prefs.sqlite3";
    { PreferenceStore store(file); }
    // The store was opened and closed above just to create the table. These rows go in around it,
    // because its setters could not write them: 5000000000 is over the int32 limit of 2147483647,
    // 1e300 is over the largest float of about 3.4e38, and "bool" is a type the store does not
    // know.
    RawQuery(file,
             "INSERT INTO prefs VALUES ('big', 'int', 5000000000), ('text int', 'int', 'seven'), "
             "('huge float', 'float', 1e300), ('odd', 'bool', 1), ('good', 'int', 4)");
    PreferenceStore store(file);
    // The capture starts after the store has opened, so the error lines checked below come from
    // the reads and not from the opening.
    LogCapture capture;
    EXPECT_EQ(store.GetInt("big", -1), -1);
    EXPECT_EQ(store.GetInt("text int", -1), -1);
    EXPECT_EQ(store.GetFloat("huge float", -1.f), -1.f);
    EXPECT_EQ(store.GetInt("odd", -1), -1);
    EXPECT_EQ(store.GetInt("good", -1), 4);
    for (const char* key : {"\"big\"", "\"text int\"", "\"huge float\"", "\"odd\""})
        EXPECT_TRUE(capture.Has(LogLevel::Error, file.string() + ": entry " + key)) << key;
    auto entries = store.Entries();
    ASSERT_EQ(entries.size(), 1u) << "bad entries are left out of the list";
    EXPECT_EQ(entries[0].key, "good");
}

TEST(PreferenceStoreTest, AFolderThatCannotBeMadeGivesAStoreInMemory) {
    TempFolder tmp;
    WriteFile(tmp / "file", "a file where the folder should be");
    // The folder part of this path is a regular file, so no folder can be made there, not even by
    // root.
    auto file = tmp / "file" / "prefs.sqlite3";
    LogCapture capture;
    PreferenceStore store(file);
    EXPECT_TRUE(store.InMemory());
    EXPECT_TRUE(capture.Has(LogLevel::Error, "cannot open the preference store " + file.string()));
    EXPECT_TRUE(capture.Has(LogLevel::Error, "kept in memory"));
    EXPECT_TRUE(store.SetString("LastSignedTime", "now"));
    EXPECT_EQ(store.GetString("LastSignedTime", ""), "now");
}

TEST(PreferenceStoreTest, AFileLockedByAnotherProgramIsLeftAloneNotMovedAside) {
    TempFolder tmp;
    auto file = tmp / "prefs.sqlite3";
    {
        PreferenceStore first(file);
        first.SetInt("level", 3);
    }
    // Another program holds the file locked for longer than the store waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // In WAL mode an exclusive transaction alone would still let others read. The exclusive
    // locking mode is what keeps every other connection out, so the store cannot even read its
    // values.
    ASSERT_EQ(
        sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
        SQLITE_OK);

    LogCapture capture;
    PreferenceStore store(file);
    EXPECT_TRUE(store.InMemory());
    EXPECT_TRUE(capture.Has(LogLevel::Error, "cannot open the preference store " + file.string()));
    // A busy file is no sign of damage. Moving it aside would take the player's values away from a
    // sound store.
    EXPECT_FALSE(capture.Has(LogLevel::Error, "moved it aside"));
    EXPECT_TRUE(CorruptCopies(tmp.Path()).empty());

    // Committing ends the transaction, but a connection in exclusive locking mode keeps its lock
    // until it is closed, so both steps are needed before the file is opened again.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    PreferenceStore later(file);
    EXPECT_FALSE(later.InMemory());
    EXPECT_EQ(later.GetInt("level", 0), 3) << "the player's values are still there";
}

// Another program's connection holding the write lock of the file until it is released.
class WriteLock {
  public:
    explicit WriteLock(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // An immediate transaction takes the write lock at once, without writing anything. In WAL
        // mode other connections can still read the last committed values meanwhile, so a store
        // beside this lock can read but not write.
        EXPECT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
    }
    ~WriteLock() { Release(); }
    // May be called more than once: the pointer is cleared after the first time, so the destructor
    // does nothing after an early release.
    void Release() {
        if (!db) return;
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        db = nullptr;
    }

  private:
    sqlite3* db = nullptr;
};

TEST(PreferenceStoreTest, WritesToALockedFileAreKeptInMemoryAndSavedOnceTheLockGoes) {
    TempFolder tmp;
    const auto file = tmp / "prefs.sqlite3";
    LogCapture capture;
    PreferenceStore store(file);
    ASSERT_TRUE(store.SetInt("Gold", 50));
    ASSERT_TRUE(store.SetString("gone", "x"));
    {
        WriteLock other(file);
        // False does not mean that the value was dropped. It is kept back in memory, reads give it
        // from then on, and a later save writes it.
        EXPECT_FALSE(store.SetInt("Gold", 100)) << "not in the file yet";
        EXPECT_FALSE(store.SetFloat("volume", 0.5f));
        EXPECT_FALSE(store.DeleteKey("gone"));
        // Trying again while the lock is still held must lose none of the values and add no second
        // error line.
        store.SaveKeptBack();
        // What the game reads is what it wrote.
        EXPECT_EQ(store.GetInt("Gold", 0), 100);
        EXPECT_EQ(store.GetFloat("volume", 0.f), 0.5f);
        EXPECT_FALSE(store.HasKey("gone"));
        // The list is sorted by key and also names the deletion of "gone", which has no value to
        // show but still has to reach the file.
        EXPECT_THAT(store.KeptBack(), testing::ElementsAre("Gold", "gone", "volume"));
        const auto errors = capture.Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << "one line for the first write kept back";
        EXPECT_THAT(errors[0], testing::HasSubstr(file.string() + ": cannot save \"Gold\" now (database is locked)"));
        // A separate connection can read beside the write lock and still finds the committed 50,
        // while the store itself already answers 100.
        EXPECT_EQ(RawQuery(file, "SELECT value FROM prefs WHERE key = 'Gold'"), "50");
    }
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(store.KeptBack().empty());
    EXPECT_TRUE(capture.Has(LogLevel::Info, "the values kept back are saved now"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    // The kept deletion was applied along with the values: "gone" is missing from the file, "Gold"
    // went from 50 to 100 and "volume" was added.
    EXPECT_EQ(RawQuery(file, "SELECT key || '=' || value FROM prefs ORDER BY key"), "Gold=100\nvolume=0.5");
}

TEST(PreferenceStoreTest, WhatCannotBeSavedAtTheEndIsNamedInOneLineAndTheFileKeepsTheLastSavedValues) {
    TempFolder tmp;
    const auto file = tmp / "prefs.sqlite3";
    {
        PreferenceStore first(file);
        ASSERT_TRUE(first.SetInt("Gold", 50));
    }
    LogCapture capture;
    {
        WriteLock other(file);
        {
            PreferenceStore store(file);
            EXPECT_EQ(store.GetInt("Gold", 0), 50) << "a locked file is still read";
            EXPECT_FALSE(store.SetInt("Gold", 100));
            EXPECT_FALSE(store.SetInt("level", 2));
            EXPECT_FALSE(store.Save());
        }  // closing says nothing more
        const auto errors = capture.Messages(LogLevel::Error);
        // The first line came from the first write kept back and the second from Save. The store
        // has been destroyed by now, so a third line would mean that closing told the same thing
        // twice.
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_EQ(errors[1], file.string() + ": not saved: \"Gold\", \"level\" (database is locked)");
    }
    PreferenceStore later(file);
    EXPECT_EQ(later.GetInt("Gold", 0), 50);
    EXPECT_FALSE(later.HasKey("level"));

    // A store that lives in memory says at its close that nothing was saved, and what.
    WriteFile(tmp / "blocked", "a file where the folder should be");
    // The earlier lines are dropped, so the two expected below are this store's own: one from its
    // opening and one from its close.
    capture.Clear();
    {
        PreferenceStore memory(tmp / "blocked" / "prefs.sqlite3");
        memory.SetInt("Gold", 7);
        // Deleting everything also drops the pending "Gold", so the closing line names the
        // deletion and the one value set after it, and not "Gold".
        memory.DeleteAll();
        memory.SetString("LastSignedTime", "now");
    }
    const auto errors = capture.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[1], testing::HasSubstr("nothing was saved; not saved: the deletion of every key, "
                                              "\"LastSignedTime\""));
}

// What a store opening looked like: where its values live, its error lines, and the files of its
// folder with their bytes.
struct Opening {
    bool inMemory = false;
    std::vector<std::string> errors;
};

// Each file of the folder with its size and a hash of its bytes.
std::map<std::string, std::string> FolderFiles(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        // Anything other than a regular file is noted by name alone. A change inside a subfolder
        // does not show in the map and needs a check of its own.
        if (!e.is_regular_file()) {
            files[e.path().filename().string()] = "(not a file)";
            continue;
        }
        // Size and hash stand in for the bytes and keep a failed comparison short enough to read.
        // The hash values are compared only within one run of the tests.
        const std::string bytes = ReadFile(e.path());
        files[e.path().filename().string()] =
            std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
    }
    return files;
}

Opening Open(const std::filesystem::path& file) {
    LogCapture capture;
    PreferenceStore store(file);
    // The result is put together before the store is destroyed, so lines logged at its close are
    // not part of it.
    return {store.InMemory(), capture.Messages(LogLevel::Error)};
}

// The opening as the player saw it, in one text: "memory" or "file", then one error line each.
std::string Describe(const Opening& o) {
    std::string s = o.inMemory ? "memory\n" : "file\n";
    for (const auto& e : o.errors) s += e + "\n";
    return s;
}

void ChownTree(const std::filesystem::path& p, uid_t uid) {
    // The folder itself is changed first because the recursive walk yields only what lies inside
    // it. Within the tree lchown changes a symbolic link itself and not the file it points to.
    ASSERT_EQ(::chown(p.c_str(), uid, uid), 0) << p;
    if (std::filesystem::is_directory(p)) {
        for (const auto& e : std::filesystem::recursive_directory_iterator(p))
            ASSERT_EQ(::lchown(e.path().c_str(), uid, uid), 0) << e.path();
    }
}

// A store that cannot be used this run for a reason other than damage: every file stays as it was,
// the values live in memory with one error line that says why and that nothing will be saved, and the
// next run finds the player's values.
void ExpectLeftAloneInMemory(const std::string& seen, const std::map<std::string, std::string>& before,
                             const std::filesystem::path& folder) {
    EXPECT_TRUE(seen.starts_with("memory\n")) << seen;
    // Two line ends mean the "memory" line and a single error line after it.
    const auto lines = std::count(seen.begin(), seen.end(), '\n');
    EXPECT_EQ(lines, 2) << "one error line: " << seen;
    EXPECT_NE(seen.find("nothing will be saved"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("moved it aside"), std::string::npos) << seen;
    EXPECT_EQ(FolderFiles(folder), before) << "every file is left as it was";
}

// Makes a store with the player's values in `folder`, owned by the player.
void MakePlayersStore(const std::filesystem::path& folder) {
    // The store is closed before the owner changes, so no journal file is made under the test's
    // own account afterwards. Giving files to another user needs root.
    std::filesystem::create_directories(folder);
    {
        PreferenceStore store(folder / "prefs.sqlite3");
        ASSERT_TRUE(store.SetInt("level", 3));
        ASSERT_TRUE(store.SetString("LastSignedTime", "yesterday"));
    }
    ChownTree(folder, kPlayer);
}

std::string PlayersLevel(const std::filesystem::path& file) {
    // The store is opened as the player, since root would get past the permissions that these
    // tests rely on. The answer names where the values live and the level, as in "file 3". When
    // the store falls back to memory or the child cannot run, the text differs and the comparison
    // fails.
    auto out = AsPlayer([&] {
        PreferenceStore store(file);
        return std::string(store.InMemory() ? "memory " : "file ") + std::to_string(store.GetInt("level", 0));
    });
    return out.value_or("(cannot run as the player)");
}

// A folder is no damaged database: it is left where it is, whatever it holds.
TEST(PreferenceStoreTest, AFolderWhereTheFileShouldBeIsLeftAlone) {
    TempFolder tmp;
    const auto file = tmp / "prefs.sqlite3";
    std::filesystem::create_directory(file);
    WriteFile(file / "notes.txt", "the player's own notes");
    const auto before = FolderFiles(tmp.Path());
    ExpectLeftAloneInMemory(Describe(Open(file)), before, tmp.Path());
    // The map of files records the folder by name only, so its contents are checked separately
    // here.
    EXPECT_EQ(ReadFile(file / "notes.txt"), "the player's own notes");
}

TEST(PreferenceStoreTest, AFolderThePlayerCannotWriteLeavesTheStoreAsItIs) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the check as an ordinary user";
    TempFolder tmp;
    // The temporary folder is opened to other users, because the player has to pass through it to
    // reach the data folder.
    ASSERT_EQ(::chmod(tmp.Path().c_str(), 0755), 0);
    const auto folder = tmp / "data";
    MakePlayersStore(folder);
    // With mode 0500 the player can still list the folder and read the file but cannot create
    // anything there. A WAL database needs its journal files beside it, so the store cannot be
    // used normally.
    ASSERT_EQ(::chmod(folder.c_str(), 0500), 0);
    const auto before = FolderFiles(folder);

    auto seen = AsPlayer([&] { return Describe(Open(folder / "prefs.sqlite3")); });
    if (!seen) GTEST_SKIP() << "cannot run a child process as uid " << kPlayer;
    ExpectLeftAloneInMemory(*seen, before, folder);
    EXPECT_NE(seen->find(folder.string()), std::string::npos) << *seen;

    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
    EXPECT_EQ(PlayersLevel(folder / "prefs.sqlite3"), "file 3") << "the player's values are still there";
}

TEST(PreferenceStoreTest, JournalFilesOfAnotherOwnerLeaveTheStoreAsItIs) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to another owner";
    TempFolder tmp;
    ASSERT_EQ(::chmod(tmp.Path().c_str(), 0755), 0);
    const auto folder = tmp / "data";
    MakePlayersStore(folder);
    // Left by a run under another account (the journal files of a store open elsewhere).
    const auto file = folder / "prefs.sqlite3";
    // Mode 0600 with another owner means that the player cannot open these journal files, although
    // the database file itself is the player's own.
    for (const char* suffix : {"-wal", "-shm"}) {
        WriteFile(file.string() + suffix, "");
        ASSERT_EQ(::chmod((file.string() + suffix).c_str(), 0600), 0);
        ASSERT_EQ(::chown((file.string() + suffix).c_str(), 65534, 65534), 0);  // nobody
    }
    const auto before = FolderFiles(folder);

    auto seen = AsPlayer([&] { return Describe(Open(file)); });
    if (!seen) GTEST_SKIP() << "cannot run a child process as uid " << kPlayer;
    ExpectLeftAloneInMemory(*seen, before, folder);

    // Once the foreign files are gone the player's store opens normally again, which shows that
    // its own file was never touched.
    for (const char* suffix : {"-wal", "-shm"}) ASSERT_EQ(::unlink((file.string() + suffix).c_str()), 0);
    EXPECT_EQ(PlayersLevel(file), "file 3") << "the player's values are still there";
}

TEST(PreferenceStoreTest, AFullDiskLeavesTheStoreAsItIs) {
    TempFolder tmp;
    // A tiny file system of its own makes it possible to run out of room quickly without filling
    // the real disk. Where it cannot be mounted the test is skipped.
    testing_support::SmallDisk disk(tmp / "disk", "size=512k,mode=0700");
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (" << disk.error << ")";
    const auto file = disk.at / "prefs.sqlite3";
    {
        PreferenceStore store(file);
        ASSERT_FALSE(store.InMemory());
        ASSERT_TRUE(store.SetInt("level", 3));
    }
    disk.Fill();
    // Taken after the filling, so the filler file is part of the picture and the comparison shows
    // only what the opening changed.
    const auto before = FolderFiles(disk.at);

    ExpectLeftAloneInMemory(Describe(Open(file)), before, disk.at);

    // Removing the filler gives the room back, and the same file must then open normally with its
    // old value.
    std::filesystem::remove(disk.at / "filler");
    PreferenceStore later(file);
    EXPECT_FALSE(later.InMemory());
    EXPECT_EQ(later.GetInt("level", 0), 3) << "the player's values are still there";
}

TEST(PreferenceStoreTest, WritesToAFullDiskAreKeptInMemoryAndSavedWhenThereIsRoomAgain) {
    TempFolder tmp;
    testing_support::SmallDisk disk(tmp / "disk", "size=512k,mode=0700");
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (" << disk.error << ")";
    const auto file = disk.at / "prefs.sqlite3";
    LogCapture capture;
    PreferenceStore store(file);
    ASSERT_TRUE(store.SetInt("LogLevel", 1));
    disk.Fill();
    // Enough writes to need new pages of the journal.
    const std::string big(3000, 'x');
    bool anyKeptBack = false;
    // The 40 values of 3000 characters make 120,000 bytes. The |= operator does not stop at the
    // first true, so all the writes are carried out even after one has been kept back.
    for (int i = 0; i < 40; ++i) anyKeptBack |= !store.SetString("k" + std::to_string(i), big);
    ASSERT_TRUE(anyKeptBack) << "the disk did not fill";
    EXPECT_FALSE(store.SetInt("level", 1));
    EXPECT_EQ(store.GetInt("level", 0), 1) << "the game reads what it wrote";
    // However many writes were kept back, the player is told once.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(capture.Has(LogLevel::Error, "kept in memory"));

    std::filesystem::remove(disk.at / "filler");
    EXPECT_TRUE(store.Save());
    // The writing store is still open and would answer from its memory. A second store shows that
    // the values are really in the file, including "k39", the last of the big ones.
    PreferenceStore reader(file, PreferenceStore::Access::ReadOnly);
    EXPECT_EQ(reader.GetInt("level", 0), 1);
    EXPECT_EQ(reader.GetString("k39", ""), big);
}

TEST(PreferenceStoreTest, AReadOnlyOpeningCreatesNoFile) {
    TempFolder tmp;
    const auto folder = tmp / "data";
    LogCapture capture;
    {
        PreferenceStore store(folder / "prefs.sqlite3", PreferenceStore::Access::ReadOnly);
        // A missing file reads as an empty store. Being unavailable is kept for a file that exists
        // but cannot be read, which is the next case.
        EXPECT_TRUE(store.Entries().empty());
        EXPECT_FALSE(store.HasKey("level"));
        EXPECT_FALSE(store.Unavailable()) << "a store that was never written is empty, not broken";
    }
    EXPECT_FALSE(std::filesystem::exists(folder)) << "neither the folder nor the file is made";
    EXPECT_TRUE(capture.Messages(LogLevel::Error).empty());

    // A damaged file is not moved aside by a reader, which only says why it cannot read.
    std::filesystem::create_directories(folder);
    WriteFile(folder / "prefs.sqlite3", "not a database");
    // A reader must leave even a damaged file in its place, so the folder is compared by names and
    // contents and not just by the database file.
    const auto before = FolderFiles(folder);
    PreferenceStore store(folder / "prefs.sqlite3", PreferenceStore::Access::ReadOnly);
    EXPECT_TRUE(store.Unavailable());
    EXPECT_EQ(FolderFiles(folder), before);
    EXPECT_EQ(capture.Messages(LogLevel::Error).size(), 1u);

    // A good store is read as it is, and reading leaves no journal files behind.
    std::filesystem::remove(folder / "prefs.sqlite3");
    {
        PreferenceStore writer(folder / "prefs.sqlite3");
        ASSERT_TRUE(writer.SetInt("level", 2));
    }
    // Noted after the writer has closed. A journal file left behind by the reader would show up as
    // an extra name in the second comparison.
    const auto stored = FolderFiles(folder);
    {
        PreferenceStore reader(folder / "prefs.sqlite3", PreferenceStore::Access::ReadOnly);
        EXPECT_FALSE(reader.Unavailable());
        EXPECT_EQ(reader.GetInt("level", 0), 2);
    }
    EXPECT_EQ(FolderFiles(folder), stored);
}

// The writer reports every write that returned to it; after a SIGKILL at any moment the file must be
// intact and hold every reported write.
TEST(PreferenceStoreTest, AKilledWriterLosesNoAcknowledgedWrite) {
    TempFolder tmp;
    auto file = tmp / "prefs.sqlite3";
    // All the rounds share one file, and each goes on counting where the last one stopped, so
    // later rounds write to a database that has already been through a kill.
    int32_t next = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            PreferenceStore store(file);
            for (int32_t i = next;; ++i) {
                // The order matters: the numbered key first, then "last", and the report only when
                // both have returned true. Whatever the parent reads from the pipe was therefore
                // already acknowledged by the store.
                if (!store.SetInt("n" + std::to_string(i), i)) ::_exit(3);
                if (!store.SetString("last", std::to_string(i))) ::_exit(3);
                if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(4);
            }
        }
        ::close(fds[1]);
        std::vector<int32_t> acknowledged;
        std::string pending;
        // The kill comes at another point in each round: after at least 150 reports in the first,
        // 361 in the second and 1205 in the sixth.
        const size_t killAfter = 150 + static_cast<size_t>(round) * 211;
        bool killed = false;
        char buf[4096];
        ssize_t n;
        // Reading goes on after the kill, because reports sent before it may still be in the pipe.
        // The loop ends once no write end is open, which is why the parent closed its own copy
        // above.
        while ((n = ::read(fds[0], buf, sizeof buf)) > 0) {
            pending.append(buf, static_cast<size_t>(n));
            // A read can return many numbers at once or stop in the middle of one. Whole numbers
            // are taken from the front, and leftover bytes wait for the next read.
            while (pending.size() >= sizeof(int32_t)) {
                int32_t v;
                std::memcpy(&v, pending.data(), sizeof v);
                pending.erase(0, sizeof v);
                acknowledged.push_back(v);
            }
            if (!killed && acknowledged.size() >= killAfter) {
                ::kill(child, SIGKILL);
                killed = true;
            }
        }
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // An exit code of 3 or 4 would mean that a write or a report failed, so only an end by the
        // signal counts as a proper round.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself";
        ASSERT_GE(acknowledged.size(), killAfter);

        EXPECT_EQ(RawQuery(file, "PRAGMA integrity_check"), "ok");
        PreferenceStore store(file);
        EXPECT_FALSE(store.InMemory());
        for (int32_t v : acknowledged) ASSERT_EQ(store.GetInt("n" + std::to_string(v), -1), v);
        int32_t last = std::stoi(store.GetString("last", "-1"));
        // The writer may have been killed after storing "last" but before reporting it, so the
        // file can be ahead of the reports but never behind them.
        EXPECT_GE(last, acknowledged.back());
        // The next round starts after the last number known to the file. If the kill fell between
        // the two writes, the numbered key for this value already exists and is simply written
        // again.
        next = last + 1;
    }
}

}  // namespace
}  // namespace engine
