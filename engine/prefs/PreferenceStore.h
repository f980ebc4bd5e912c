#pragma once
// The persistent preference store: a map from string keys to 32-bit ints, 32-bit floats and strings,
// kept in an SQLite database (one row per key with its type).
//
// Every write is its own transaction (WAL journal, synchronous=NORMAL) and is in the file when the call
// returns: a crash or a kill of the process never loses an acknowledged write and never leaves the file
// half-written.
//
// Only a file shown to be damaged (not a database, a failed integrity check, tables that are not ours)
// is moved aside to "<file>.corrupt-<timestamp>", with an error line, and the store starts empty. Any
// other failure to open (a full disk, a folder or journal files the player may not write, a lock held
// by another program) leaves every file as it is: the store lives in memory for this run, with one
// error line saying why and that nothing will be saved. Main thread only.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class PrefType { Int, Float, String };

// "int", "float" or "string".
const char* PrefTypeName(PrefType type);

struct PrefEntry {
    std::string key;
    std::variant<int32_t, float, std::string> value;

    PrefType Type() const { return static_cast<PrefType>(value.index()); }
    // The value as text: decimal int, shortest float text that reads back to the same float, or the string.
    std::string ValueText() const;
};

class PreferenceStore {
  public:
    // ReadWrite opens (or creates) the database file and makes its folder (mode 0700) when missing.
    // ReadOnly makes nothing, moves nothing aside and never writes: a missing file reads as an empty
    // store; a file that cannot be read is Unavailable (one error line saying why).
    enum class Access { ReadWrite, ReadOnly };
    explicit PreferenceStore(std::filesystem::path file, Access access = Access::ReadWrite);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The game's store: <data dir>/prefs.sqlite3, opened on first use (set the data dir before).
    static PreferenceStore& Default();
    static std::filesystem::path DefaultFile();

    // Writes return false (with an error line) when the value could not be stored.
    bool SetInt(std::string_view key, int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    // The stored value, or defaultValue when the key is absent or holds another type.
    int32_t GetInt(std::string_view key, int32_t defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;

    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // The entry under key with its type; nothing when absent.
    std::optional<PrefEntry> Find(std::string_view key) const;
    // Every entry, sorted by key (byte order).
    std::vector<PrefEntry> Entries() const;

    // The database file (also when the store fell back to memory).
    const std::filesystem::path& File() const { return file; }
    // True when the values live only as long as the process (the file could not be used, or a reader
    // found no file).
    bool InMemory() const { return inMemory; }
    // True when the file is there (or was to be made) but could not be opened; Problem() says why.
    bool Unavailable() const { return unavailable; }
    const std::string& Problem() const { return problem; }

  private:
    enum Stmt { Upsert, Select, Exists, Delete, DeleteEvery, List, StmtCount };
    enum class OpenResult { Ok, Damaged, Unavailable };

    OpenResult TryOpen(const char* location, std::string& why);
    void OpenInMemory();
    void Close();
    bool MoveAside(const std::string& why, std::string& failure);
    bool Step(Stmt which, std::string_view what, std::string_view key) const;
    bool ReadRow(std::string_view key, PrefEntry& out) const;

    std::filesystem::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmts[StmtCount] = {};
    bool readOnly = false;
    bool inMemory = false;
    bool unavailable = false;
    std::string problem;
};

}  // namespace engine
