#pragma once
// The persistent preference store: a map from string keys to 32-bit ints, 32-bit floats and strings,
// kept in an SQLite database (one row per key with its type).
//
// Every entry is read into memory when the store opens, and reads never touch the file again. A write
// changes the value in memory and goes to the file at once, in a transaction of its own (WAL journal,
// synchronous=NORMAL): when it returns true it is in the file, and a crash or a kill of the process never
// loses it and never leaves the file half-written. No write waits more than a few milliseconds for a
// lock another program holds: a write that cannot be made now (the file locked, the disk full, a file
// the player may not write) is kept back in memory with one error line. The values kept back go in
// together with a later write, or by SaveKeptBack (the runtime calls it after each frame), both trying
// the file again at most every 250 ms, and at the end by Save, which waits up to a second for a lock.
// What still cannot be written then is named in one error line ("not saved: ..."), never dropped
// silently. Values written to the file by others while the store is open are not seen.
//
// Only a file shown to be damaged (not a database, a failed integrity check, tables that are not ours)
// is moved aside to "<file>.corrupt-<timestamp>", with an error line, and the store starts empty. Any
// other failure to open (a full disk, a folder or journal files the player may not write, a lock held
// by another program) leaves every file as it is: the store lives in memory for this run, with one
// error line saying why and that nothing will be saved. Main thread only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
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

    // The store of the running game when it has been opened; nothing before its first use.
    static PreferenceStore* IfOpen();

    // Writes return true when the value is in the file (or, for a store that lives in memory, in
    // memory); false when it was kept back to be written later (one error line for the first).
    bool SetInt(std::string_view key, int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    // The stored value, or defaultValue when the key is absent or holds another type (silently: FindAs
    // says so).
    int32_t GetInt(std::string_view key, int32_t defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;

    // True when the key has an entry, also one that cannot be read as any type.
    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Tries again to write what was kept back, unless the last try was too recent; waits a few
    // milliseconds at most. Cheap when nothing is kept back.
    void SaveKeptBack();
    // Writes everything kept back, waiting up to a second for a lock. True when everything is in the
    // file; else false, with one error line naming the keys not saved and why (for a store in memory:
    // that nothing was saved). The destructor does the same for what is left.
    bool Save();
    // The keys whose value (or deletion) is not in the file yet, sorted.
    std::vector<std::string> KeptBack() const;

    // The entry under key with its type; nothing when absent.
    std::optional<PrefEntry> Find(std::string_view key) const;
    // The entry under key when it holds the wanted type; nothing when absent, and nothing with one
    // error line naming the key and both types (never the value) when it holds another.
    std::optional<PrefEntry> FindAs(std::string_view key, PrefType wanted) const;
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
    using Value = std::variant<int32_t, float, std::string>;
    enum Stmt { Upsert, Delete, DeleteEvery, List, Begin, Commit, Rollback, StmtCount };
    enum class OpenResult { Ok, Damaged, Unavailable };

    OpenResult TryOpen(std::string& why);
    bool LoadEntries(int& rc);
    void OpenInMemory();
    void Close();
    bool MoveAside(const std::string& why, std::string& failure);
    // The value under key; nothing (with an error line for an entry that cannot be read) otherwise.
    const Value* Lookup(std::string_view key) const;
    // Changes the value in memory (nothing: deletes it), keeps it back and tries to write.
    bool Put(std::string_view key, std::optional<Value> value);
    // One try to write what is kept back, waiting up to waitMs for a lock.
    bool TryWrite(int waitMs);
    bool WriteKeptBack(std::string& why);
    std::string KeptBackText() const;

    std::filesystem::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmts[StmtCount] = {};
    bool readOnly = false;
    bool inMemory = false;
    bool unavailable = false;
    std::string problem;

    std::map<std::string, Value, std::less<>> values;
    std::map<std::string, std::string, std::less<>> badEntries;  // as found in the file: why each is bad
    std::set<std::string, std::less<>> keptBack;
    bool deleteAllKeptBack = false;
    std::string writeProblem;  // why the last try failed; empty after a write that went in
    int64_t nextTryMs = 0;     // steady clock: no new try before this after a failed one
    bool reportedUnsaved = false;
};

}  // namespace engine
