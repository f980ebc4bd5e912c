#include "engine/prefs/PreferenceStore.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/base/RuntimeContext.h"
#include "engine/log/Assert.h"
#include "engine/log/Log.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT NOT NULL PRIMARY KEY, type TEXT NOT NULL, value) WITHOUT ROWID";

// Indexed by PreferenceStore::Stmt.
constexpr const char* kStatements[] = {
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
    "SELECT key, type, value FROM prefs ORDER BY key",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

// How long a write during the run may wait for a lock another program holds, and how long after a
// failed try the next one comes; the last save (and the command-line tools) wait longer.
constexpr int kWriteWaitMs = 2;
constexpr int64_t kRetryAfterMs = 250;
constexpr int kSaveWaitMs = 1000;

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

const char* const kSidecars[] = {"", "-wal", "-shm"};

// Resets a statement (and drops its bindings) when the call that used it is done.
struct StmtGuard {
    sqlite3_stmt* stmt;
    ~StmtGuard() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

// Keys and values are always bound, never spliced into SQL text.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // An empty view may have no data pointer, which SQLite would take as NULL.
    const char* data = text.data() ? text.data() : "";
    sqlite3_bind_text64(stmt, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, std::string_view suffix) {
    std::filesystem::path out = p;
    out += std::string(suffix);
    return out;
}

std::string Timestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Makes the folder (mode 0700) when it is missing; false when it cannot be made.
bool EnsureFolder(const std::filesystem::path& dir, std::string& why) {
    if (dir.empty()) return true;
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return true;
    std::filesystem::create_directories(dir.parent_path(), ec);
    if (::mkdir(dir.c_str(), 0700) != 0 && !std::filesystem::is_directory(dir, ec)) {
        why = fmt::format("cannot create the folder {}: {}", dir.string(), std::strerror(errno));
        return false;
    }
    return true;
}

std::string ColumnText(sqlite3_stmt* stmt, int col) {
    const unsigned char* text = sqlite3_column_text(stmt, col);
    return text ? reinterpret_cast<const char*>(text) : "";
}

void SetKeepOnClose(sqlite3* db, bool keep) {
    int on = keep ? 1 : 0;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, on, nullptr);
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &on);
}

}  // namespace

const char* PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    return "?";
}

std::string PrefEntry::ValueText() const {
    if (const auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) {
        char buf[64];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *f);
        SCOUR_ASSERT(ec == std::errc(), "a float always fits in 64 characters");
        return std::string(buf, end);
    }
    return std::get<std::string>(value);
}

namespace {

// Which of the database's -wal and -shm files exist.
std::vector<bool> SidecarsPresent(const std::filesystem::path& file) {
    std::vector<bool> out;
    for (const char* suffix : {"-wal", "-shm"}) {
        struct stat st {};
        out.push_back(::lstat(WithSuffix(file, suffix).c_str(), &st) == 0);
    }
    return out;
}

// After a failed opening of a sound file: removes the -wal and -shm files that the attempt itself made
// (SQLite makes them before it finds, for example, that the disk is full), so that every file is as it
// was found. Files that were there before are never touched.
void RemoveSidecarsMadeSince(const std::filesystem::path& file, const std::vector<bool>& before) {
    const char* suffixes[] = {"-wal", "-shm"};
    const std::vector<bool> now = SidecarsPresent(file);
    for (size_t i = 0; i < now.size(); ++i)
        if (now[i] && !before[i]) ::unlink(WithSuffix(file, suffixes[i]).c_str());
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path fileIn, Access access)
    : file(std::move(fileIn)), readOnly(access == Access::ReadOnly) {
    std::string why;
    if (readOnly) {
        struct stat st {};
        OpenResult result = OpenResult::Unavailable;
        if (::lstat(file.c_str(), &st) != 0) {
            if (errno == ENOENT) {
                OpenInMemory();  // nothing was ever stored: an empty store, and no file is made
                return;
            }
            why = std::strerror(errno);  // the folder cannot be searched, or is no folder
        } else {
            const auto sidecars = SidecarsPresent(file);
            result = TryOpen(why);
            if (result == OpenResult::Ok) return;
            RemoveSidecarsMadeSince(file, sidecars);
        }
        problem = why;
        unavailable = true;
        Log::Error(fmt::format("cannot open the preference store {}: {}", file.string(), why));
        OpenInMemory();
        return;
    }

    OpenResult result = OpenResult::Unavailable;
    if (EnsureFolder(file.parent_path(), why)) {
        const auto sidecars = SidecarsPresent(file);
        result = TryOpen(why);
        if (result == OpenResult::Unavailable) RemoveSidecarsMadeSince(file, sidecars);
        if (result == OpenResult::Damaged) {
            std::string failure;
            if (MoveAside(why, failure)) {
                const auto fresh = SidecarsPresent(file);
                result = TryOpen(why);
                if (result == OpenResult::Unavailable) RemoveSidecarsMadeSince(file, fresh);
            } else {
                why += "; " + failure;
                result = OpenResult::Unavailable;
            }
        }
    }
    if (result != OpenResult::Ok) {
        problem = why;
        unavailable = true;
        Log::Error(
            fmt::format("cannot open the preference store {}: {}; preferences are kept in memory for this "
                        "run only and nothing will be saved",
                        file.string(), why));
        OpenInMemory();
    }
}

PreferenceStore::~PreferenceStore() {
    if (!reportedUnsaved) Save();
    Close();
}

std::filesystem::path PreferenceStore::DefaultFile() {
    return Paths::DataDir() / "prefs.sqlite3";
}

PreferenceStore& PreferenceStore::Default() {
    // Opened on first use, after the command line has set the data folder; the runtime closes it last.
    RuntimeContext& c = Ctx();
    if (!c.prefs) c.prefs = new PreferenceStore(DefaultFile());
    return *c.prefs;
}

PreferenceStore* PreferenceStore::IfOpen() {
    return HasRuntime() ? Ctx().prefs : nullptr;
}

void PreferenceStore::OpenInMemory() {
    Close();
    values.clear();
    badEntries.clear();
    inMemory = true;
}

namespace {

// Only these results show the file itself to be bad; anything else (no space, no permission, a lock,
// an I/O error) is about where the file lies or who holds it, and the file is left as it is.
bool ShowsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The first column of the first row of a read-only query; nothing (with rc set) when it fails.
std::optional<std::string> QueryText(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return std::nullopt;
    rc = sqlite3_step(stmt);
    std::optional<std::string> out;
    if (rc == SQLITE_ROW) {
        out = ColumnText(stmt, 0);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out = "";
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return out;
}

}  // namespace

PreferenceStore::OpenResult PreferenceStore::TryOpen(std::string& why) {
    Close();
    // Only the player may read the preferences: the database and its -wal/-shm files are 0600.
    mode_t oldMask = ::umask(077);
    auto fail = [&](int rc) {
        why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        if (int err = db ? sqlite3_system_errno(db) : 0; err != 0 && !ShowsDamage(rc))
            why += fmt::format(" ({})", std::strerror(err));
        Close();
        ::umask(oldMask);
        return ShowsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    };
    auto damaged = [&](std::string what) {
        Close();
        ::umask(oldMask);
        why = std::move(what);
        return OpenResult::Damaged;
    };

    // A reader opens an existing file the ordinary way (a read-only connection would leave the journal
    // files of a WAL database behind) but never creates one and issues nothing that writes.
    const int flags = SQLITE_OPEN_READWRITE | (readOnly ? 0 : SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db, 1);
    // The game opens its store in a frame; a command-line reader may wait longer.
    sqlite3_busy_timeout(db, readOnly ? kSaveWaitMs : kWriteWaitMs);
#ifdef __EMSCRIPTEN__
    // The browser's files have no shared memory for the WAL's index: this one connection holds the
    // file alone, and the index lives in its own memory.
    rc = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
#endif
    // Until the file has passed the checks, closing must leave it and its journal as they are (no
    // checkpoint into a damaged file, no deleting its -wal), so that they are moved aside intact.
    SetKeepOnClose(db, true);

    // Checks that only read come first, so that a file that is no database of ours is moved aside as
    // it was found.
    auto verdict = QueryText(db, "PRAGMA quick_check", rc);
    if (!verdict) return fail(rc);
    if (*verdict != "ok") return damaged("quick_check: " + *verdict);
    auto columns =
        QueryText(db,
                  "SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_table_info('prefs') "
                  "ORDER BY cid)",
                  rc);
    if (!columns) return fail(rc);
    auto others = QueryText(db,
                            "SELECT count(*) FROM sqlite_schema WHERE type IN ('table', 'view') "
                            "AND name <> 'prefs' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                            rc);
    if (!others) return fail(rc);
    if (!columns->empty() && *columns != "key,type,value")
        return damaged("its prefs table has the columns (" + *columns + ") instead of (key,type,value)");
    if (columns->empty() && *others != "0") return damaged("it holds tables of another program");

    if (readOnly && columns->empty()) {
        // A database with nothing in it yet: an empty store, and the file stays as it is.
        Close();
        ::umask(oldMask);
        OpenInMemory();
        return OpenResult::Ok;
    }

    if (!readOnly) {
        // The journal mode before the table: a new file's table is then made in the WAL, not through a
        // rollback journal that the switch to WAL would follow with a second one (each a few syncs).
        // journal_mode answers with the mode in force.
        auto mode = QueryText(db, "PRAGMA journal_mode=WAL", rc);
        if (!mode) return fail(rc);
        if (*mode != "wal")
            Log::Warning(fmt::format("{}: the journal mode is {} instead of wal", file.string(), *mode));
        rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    for (int i = 0; i < StmtCount; ++i) {
        rc = sqlite3_prepare_v3(db, kStatements[i], -1, SQLITE_PREPARE_PERSISTENT, &stmts[i], nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    if (!LoadEntries(rc)) return fail(rc);
    SetKeepOnClose(db, false);
    ::umask(oldMask);

    if (!readOnly) {
        // Files made before (by hand, or by an older build) get the same modes.
        for (const char* suffix : kSidecars) {
            auto path = WithSuffix(file, suffix);
            if (::chmod(path.c_str(), 0600) != 0 && errno != ENOENT)
                Log::Warning(fmt::format("cannot make {} private: {}", path.string(), std::strerror(errno)));
        }
    }
    return OpenResult::Ok;
}

void PreferenceStore::Close() {
    for (auto*& s : stmts) {
        sqlite3_finalize(s);
        s = nullptr;
    }
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

bool PreferenceStore::MoveAside(const std::string& why, std::string& failure) {
    Close();
    std::error_code ec;
    auto present = [&](const std::filesystem::path& p) {
        return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
    };
    std::string stamp = Timestamp();
    auto target = [&](std::string_view suffix) {
        return WithSuffix(file, ".corrupt-" + stamp + std::string(suffix));
    };
    // Never overwrite an earlier copy (two damaged files within one second).
    for (int n = 2; present(target("")); ++n) stamp = Timestamp() + "-" + std::to_string(n);

    // The file first: when it cannot be moved, its journal stays with it.
    for (const char* suffix : kSidecars) {
        auto from = WithSuffix(file, suffix);
        if (!present(from)) continue;
        auto to = target(suffix);
        std::filesystem::rename(from, to, ec);
        if (ec) {
            failure = fmt::format("cannot move {} aside to {}: {}", from.string(), to.string(), ec.message());
            if (*suffix == '\0') return false;
            Log::Error(fmt::format("{} is damaged ({}); {}", file.string(), why, failure));
            continue;
        }
        // The copy holds the player's values: it stays as private as the store.
        ::chmod(to.c_str(), 0600);
        if (*suffix == '\0')
            Log::Error(
                fmt::format("{} is damaged or is not a preference database ({}); moved it aside to {} "
                            "and starting with empty preferences",
                            from.string(), why, to.string()));
    }
    return true;
}

namespace {

// Decodes one row (type column, value column); false with the reason for a row that is not one of ours.
bool DecodeRow(sqlite3_stmt* stmt, int typeCol, PrefEntry& out, std::string& why) {
    const unsigned char* typeText = sqlite3_column_text(stmt, typeCol);
    std::string_view type = typeText ? reinterpret_cast<const char*>(typeText) : "";
    int valueCol = typeCol + 1;
    int storage = sqlite3_column_type(stmt, valueCol);
    if (type == "int") {
        if (storage != SQLITE_INTEGER) {
            why = "an int entry holds no integer";
            return false;
        }
        sqlite3_int64 v = sqlite3_column_int64(stmt, valueCol);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
            why = fmt::format("the int {} is out of the 32-bit range", v);
            return false;
        }
        out.value = static_cast<int32_t>(v);
        return true;
    }
    if (type == "float") {
        if (storage == SQLITE_NULL) {
            out.value = std::numeric_limits<float>::quiet_NaN();
            return true;
        }
        if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) {
            why = "a float entry holds no number";
            return false;
        }
        double v = sqlite3_column_double(stmt, valueCol);
        if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) {
            why = fmt::format("the float {} is out of the 32-bit range", v);
            return false;
        }
        out.value = static_cast<float>(v);
        return true;
    }
    if (type == "string") {
        if (storage != SQLITE_TEXT) {
            why = "a string entry holds no text";
            return false;
        }
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, valueCol));
        out.value = std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, valueCol)));
        return true;
    }
    why = fmt::format("unknown type \"{}\"", type);
    return false;
}

}  // namespace

bool PreferenceStore::LoadEntries(int& rc) {
    values.clear();
    badEntries.clear();
    sqlite3_stmt* stmt = stmts[List];
    StmtGuard guard{stmt};
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        PrefEntry e;
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        e.key.assign(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        std::string why;
        if (DecodeRow(stmt, 1, e, why))
            values.emplace(std::move(e.key), std::move(e.value));
        else
            badEntries.emplace(std::move(e.key), std::move(why));
    }
    if (rc != SQLITE_DONE) return false;
    rc = SQLITE_OK;
    return true;
}

const PreferenceStore::Value* PreferenceStore::Lookup(std::string_view key) const {
    if (auto it = values.find(key); it != values.end()) return &it->second;
    if (auto bad = badEntries.find(key); bad != badEntries.end())
        Log::Error(fmt::format("{}: entry \"{}\": {}; using the default", file.string(), key, bad->second));
    return nullptr;
}

bool PreferenceStore::Put(std::string_view key, std::optional<Value> value) {
    SCOUR_ASSERT(!readOnly, "a store opened ReadOnly is never written: open it ReadWrite to change it");
    if (readOnly) return false;
    auto it = values.find(key);
    if (!value) {
        if (it != values.end()) values.erase(it);
    } else if (it != values.end()) {
        it->second = std::move(*value);
    } else {
        values.emplace(std::string(key), std::move(*value));
    }
    if (auto bad = badEntries.find(key); bad != badEntries.end()) badEntries.erase(bad);
    if (keptBack.find(key) == keptBack.end()) keptBack.emplace(key);
    reportedUnsaved = false;
    return TryWrite(kWriteWaitMs);
}

bool PreferenceStore::SetInt(std::string_view key, int32_t value) {
    return Put(key, Value(value));
}
bool PreferenceStore::SetFloat(std::string_view key, float value) {
    return Put(key, Value(value));
}
bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    return Put(key, Value(std::string(value)));
}
bool PreferenceStore::DeleteKey(std::string_view key) {
    return Put(key, std::nullopt);
}

bool PreferenceStore::DeleteAll() {
    SCOUR_ASSERT(!readOnly, "a store opened ReadOnly is never written: open it ReadWrite to change it");
    if (readOnly) return false;
    values.clear();
    badEntries.clear();
    keptBack.clear();
    deleteAllKeptBack = true;
    reportedUnsaved = false;
    return TryWrite(kWriteWaitMs);
}

void PreferenceStore::SaveKeptBack() {
    if (keptBack.empty() && !deleteAllKeptBack) return;
    if (!db || NowMs() < nextTryMs) return;
    TryWrite(kWriteWaitMs);
}

bool PreferenceStore::Save() {
    if (keptBack.empty() && !deleteAllKeptBack) return true;
    if (db) {
        nextTryMs = 0;
        if (TryWrite(kSaveWaitMs)) return true;
        Log::Error(fmt::format("{}: not saved: {} ({})", file.string(), KeptBackText(), writeProblem));
    } else {
        Log::Error(fmt::format("{} could not be opened ({}): nothing was saved; not saved: {}", file.string(),
                               problem.empty() ? "no file" : problem, KeptBackText()));
    }
    reportedUnsaved = true;
    return false;
}

std::vector<std::string> PreferenceStore::KeptBack() const {
    return {keptBack.begin(), keptBack.end()};
}

std::string PreferenceStore::KeptBackText() const {
    // Every key is named: the player should learn exactly what this run could not keep.
    std::string text = deleteAllKeptBack ? "the deletion of every key" : "";
    for (const auto& key : keptBack) {
        if (!text.empty()) text += ", ";
        text += fmt::format("\"{}\"", key);
    }
    return text;
}

bool PreferenceStore::TryWrite(int waitMs) {
    if (keptBack.empty() && !deleteAllKeptBack) return true;
    // A store in memory holds its values for the run, as its opening said; Save names them at the end.
    if (!db) return true;
    const int64_t now = NowMs();
    if (now < nextTryMs) return false;
    sqlite3_busy_timeout(db, waitMs);
    std::string why;
    const bool written = WriteKeptBack(why);
    sqlite3_busy_timeout(db, kWriteWaitMs);
    if (written) {
        if (!writeProblem.empty())
            Log::Info(fmt::format("{}: the values kept back are saved now", file.string()));
        writeProblem.clear();
        keptBack.clear();
        deleteAllKeptBack = false;
        return true;
    }
    nextTryMs = NowMs() + kRetryAfterMs;
    if (writeProblem.empty())
        Log::Error(fmt::format("{}: cannot save {} now ({}); kept in memory and saved as soon as the file can "
                               "be written",
                               file.string(), KeptBackText(), why));
    writeProblem = why;
    return false;
}

namespace {

void BindValue(sqlite3_stmt* stmt, const std::variant<int32_t, float, std::string>& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_text(stmt, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int(stmt, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_text(stmt, 2, "float", 5, SQLITE_STATIC);
        // Every float is exactly a double; SQLite keeps a NaN as NULL, which reads back as NaN.
        sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
    } else {
        sqlite3_bind_text(stmt, 2, "string", 6, SQLITE_STATIC);
        BindText(stmt, 3, std::get<std::string>(value));
    }
}

}  // namespace

bool PreferenceStore::WriteKeptBack(std::string& why) {
    auto run = [&](Stmt which) {
        sqlite3_stmt* stmt = stmts[which];
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
        why = sqlite3_errmsg(db);
        if (int err = sqlite3_system_errno(db); err != 0) why += fmt::format(" ({})", std::strerror(err));
        return false;
    };
    if (!run(Begin)) return false;
    bool ok = !deleteAllKeptBack || run(DeleteEvery);
    for (auto key = keptBack.begin(); ok && key != keptBack.end(); ++key) {
        auto it = values.find(*key);
        if (it == values.end()) {
            BindText(stmts[Delete], 1, *key);
            ok = run(Delete);
        } else {
            BindText(stmts[Upsert], 1, *key);
            BindValue(stmts[Upsert], it->second);
            ok = run(Upsert);
        }
    }
    if (ok && run(Commit)) return true;
    // Nothing of this try is in the file; the values stay kept back.
    if (!sqlite3_get_autocommit(db)) {
        const std::string first = why;
        run(Rollback);
        why = first;
    }
    return false;
}

std::optional<PrefEntry> PreferenceStore::Find(std::string_view key) const {
    const Value* v = Lookup(key);
    if (!v) return std::nullopt;
    return PrefEntry{std::string(key), *v};
}

std::optional<PrefEntry> PreferenceStore::FindAs(std::string_view key, PrefType wanted) const {
    std::optional<PrefEntry> e = Find(key);
    if (!e || e->Type() == wanted) return e;
    Log::Error(fmt::format("{}: \"{}\" is stored as {}, not {}; read as the default", file.string(), key,
                           PrefTypeName(e->Type()), PrefTypeName(wanted)));
    return std::nullopt;
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const Value* v = Lookup(key);
    const auto* i = v ? std::get_if<int32_t>(v) : nullptr;
    return i ? *i : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* v = Lookup(key);
    const auto* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = Lookup(key);
    const auto* text = v ? std::get_if<std::string>(v) : nullptr;
    return text ? *text : std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values.find(key) != values.end() || badEntries.find(key) != badEntries.end();
}

std::vector<PrefEntry> PreferenceStore::Entries() const {
    std::vector<PrefEntry> out;
    out.reserve(values.size());
    for (const auto& [key, value] : values) out.push_back(PrefEntry{key, value});
    for (const auto& [key, why] : badEntries)
        Log::Error(fmt::format("{}: entry \"{}\": {}; left out", file.string(), key, why));
    return out;
}

}  // namespace engine
