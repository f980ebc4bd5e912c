// scour tables [--as shop|sign|task|reward|look] FILE...
// Parses design tables the way the game does and prints what it read, one JSON object per line on
// standard output; the parser's own messages go to standard error as log lines.
#include <filesystem>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "app/Subcommands.h"
#include "engine/io/WholeFile.h"
#include "engine/log/Log.h"
#include "game/tables/CellText.h"
#include "game/tables/D2TableMgr.h"
#include "game/tables/RefLook.h"
#include "game/tables/RefReward.h"
#include "game/tables/RefShop.h"
#include "game/tables/RefSign.h"
#include "game/tables/RefTask.h"

namespace app {
namespace {

using nlohmann::ordered_json;

constexpr const char* kUsage = R"(usage: scour tables [--as shop|sign|task|reward|look] FILE...

Parses each design table (tab-separated text; line 1: notes, line 2: field names, rows from line 3)
and prints one JSON line per row in file order: {"row": KEY, "fields": {NAME: VALUE, ...}}.
The table name in messages is the file name without its extension. Parser messages go to
standard error.

  --as shop|sign|task|reward|look
                        also build the records of that table and print one line per record
                        in key order: {"record": {FIELD: VALUE, ...}}
  --help                this text

Exit status: 0 when every file was read without an error line; 1 when a file cannot be read
(or is a folder, or larger than 16 MiB), has no header or no rows, or any error line was
reported; 2 for a bad command line.

Notes for designers:
  - Line numbers count every line that is not empty, also a line of only spaces or tabs; such a
    line is skipped. Lines with nothing at all between two line feeds take no number.
  - In a file saved with CR LF line ends a "blank" line still holds the carriage return, so it
    takes a line number: a blank line before the header moves the header off line 2 and the
    whole table is lost ("ParseTable fieldCnt null"). Delete it, or save with LF line ends.
  - The row key is the first cell exactly as written; a second row with the same key is dropped
    with an error line and the first stays.
  - An integer key cell that is empty or not a number stores the record under key 0, without a
    message; of several such rows only the last one survives.
  - A bad integer or decimal number in any cell reads as 0 without a message in the game; with
    --as, this command prints a warning line for each such cell (table, row key and column), which
    does not change its exit status. A bad truth value or enumeration name is reported and reads
    as the default.
)";

// A usage error is one line ending with this, not the whole help.
constexpr const char* kSeeHelp = " (see scour tables --help)";

// Table text is the designers' own: never let a stray byte stop the output.
std::string Dump(const ordered_json& j) {
    return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// Far more than any design table holds (the shipped ones are a few KiB); /dev/zero stops here.
constexpr size_t MAX_TABLE_BYTES = 16 * 1024 * 1024;

ordered_json RecordJson(const scour::RefShop& r) {
    return {{"ItemId", r.ItemId},
            {"UnLockType", scour::EnumName(r.UnLockType)},
            {"Param", r.Param},
            {"Desc", r.Desc}};
}
ordered_json RecordJson(const scour::RefSign& r) {
    return {{"Day", r.Day}, {"RewardType", scour::EnumName(r.RewardType)}, {"RewardNum", r.RewardNum}};
}
ordered_json RecordJson(const scour::RefReward& r) {
    return {{"Level", r.Level},
            {"Gold", r.Gold},
            {"Exp", r.Exp},
            {"HazardScore", r.HazardScore},
            {"TimeBonus", r.TimeBonus},
            {"TimePenalty", r.TimePenalty},
            {"Star2", r.Star2},
            {"Star3", r.Star3}};
}
ordered_json RecordJson(const scour::RefLook& r) {
    auto hex = [](const engine::Color& c) {
        return fmt::format("#{:02X}{:02X}{:02X}", static_cast<int>(c.r * 255.0f + 0.5f),
                           static_cast<int>(c.g * 255.0f + 0.5f), static_cast<int>(c.b * 255.0f + 0.5f));
    };
    return {{"ItemId", r.ItemId},
            {"Name", r.Name},
            {"Soft", hex(r.Soft)},
            {"Scourer", hex(r.Scourer)},
            {"Pattern", r.Pattern}};
}
ordered_json RecordJson(const scour::RefTask& r) {
    return {{"TaskId", r.TaskId}, {"TaskType", scour::EnumName(r.TaskType)}, {"Condition", r.Condition}};
}

// Counts the error lines while the command runs: the checker fails when there was any.
struct ErrorCounter : engine::LogListener {
    size_t errors = 0;
    ErrorCounter() { engine::Log::AddListener(this); }
    ~ErrorCounter() override { engine::Log::RemoveListener(this); }
    ErrorCounter(const ErrorCounter&) = delete;
    ErrorCounter& operator=(const ErrorCounter&) = delete;
    void OnLog(engine::LogLevel level, std::string_view) override {
        if (level == engine::LogLevel::Error) ++errors;
    }
};

// Whether the field-name line holds anything, numbered as the parser numbers lines: every line that
// is not empty takes a number, a line of only white space is skipped.
bool HasHeader(std::string_view text, size_t fieldLine) {
    size_t number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty()) continue;
        if (++number == fieldLine) return !scour::CellText::IsBlank(line);
    }
    return false;
}

// {"row": KEY, "fields": {...}} for one row. The field names of a row are distinct, so the fields go
// straight to the end of the object: inserting them one by one by name would compare each name with
// every name before it, which is quadratic in the columns.
}  // namespace

ordered_json TableRowJson(const std::string& key, const scour::RowMap& row) {
    ordered_json fields = ordered_json::object();
    auto& members = fields.get_ref<ordered_json::object_t&>();
    using Base = std::vector<ordered_json::object_t::value_type, ordered_json::object_t::allocator_type>;
    Base& list = members;
    const auto& names = row.Names();
    const auto& values = row.Values();
    list.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i) list.emplace_back(names[i], values[i]);
    ordered_json out = ordered_json::object();
    auto& top = static_cast<Base&>(out.get_ref<ordered_json::object_t&>());
    top.emplace_back("row", key);
    top.emplace_back("fields", std::move(fields));
    return out;
}

namespace {

// Each file gets a map of its own, so that the records printed are the ones of that file. Every number
// cell the records read as 0 because it is no number, or one out of range, is a warning line naming the
// table, the row (its key, as in the row lines) and the column; the game itself reads them silently.
template <class V>
void PrintRecords(const std::string& name, const scour::TableMap& table) {
    std::unordered_map<const scour::RowMap*, const std::string*> keys;
    for (const auto& [key, row] : table) keys.emplace(&row, &key);
    std::set<std::pair<const scour::RowMap*, std::string>> told;  // a key cell is read twice: once as the key
    auto previous = scour::RefBase::SetZeroedCellListener([&](const scour::RefBase::ZeroedCell& cell) {
        if (!told.emplace(cell.row, std::string(cell.column)).second) return;
        const auto key = keys.find(cell.row);
        engine::Log::Warning(fmt::format(
            "tables: {}: row {}, column {}: \"{}\" is {}: read as 0", name,
            key == keys.end() ? std::string("?") : Dump(*key->second), cell.column, cell.text,
            cell.outOfRange ? (cell.integer ? "out of range for a 32-bit integer" : "out of range for a decimal number")
                            : (cell.integer ? "not a whole number" : "not a number")));
    });
    std::map<int32_t, V> records;
    scour::D2TableMgr::LoadByTable<int32_t, V>(records, table);
    scour::RefBase::SetZeroedCellListener(std::move(previous));
    for (const auto& [key, record] : records) std::cout << Dump({{"record", RecordJson(record)}}) << '\n';
}

}  // namespace

int RunTablesCommand(const std::vector<std::string>& args) {
    std::optional<std::string> as;
    std::vector<std::string> files;
    bool optionsDone = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsDone || a.empty() || a[0] != '-' || a == "-") {
            files.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsDone = true;
        } else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--as" || a == "--log-format" || a == "--log-level") {
            if (i + 1 >= args.size()) {
                engine::Log::Error(fmt::format("tables: {} needs a value{}", a, kSeeHelp));
                return 2;
            }
            if (a == "--as") as = args[i + 1];  // the log options are the caller's: ignored here
            ++i;
        } else if (a.rfind("--as=", 0) == 0) {
            as = a.substr(5);
        } else if (a.rfind("--log-format=", 0) == 0 || a.rfind("--log-level=", 0) == 0) {
            // handled by the caller
        } else {
            engine::Log::Error(fmt::format("tables: unknown option {}{}", a, kSeeHelp));
            return 2;
        }
    }
    if (as && *as != "shop" && *as != "sign" && *as != "task" && *as != "reward" && *as != "look") {
        engine::Log::Error(
            fmt::format("tables: --as takes shop, sign, task, reward or look, not {}{}", *as, kSeeHelp));
        return 2;
    }
    if (files.empty()) {
        engine::Log::Error(fmt::format("tables: no table file given{}", kSeeHelp));
        return 2;
    }

    int status = 0;
    ErrorCounter counter;
    for (const std::string& file : files) {
        std::string error;
        const std::optional<std::string> read =
            engine::ReadWholeFile(file, MAX_TABLE_BYTES, "design table", error);
        if (!read) {
            engine::Log::Error("tables: " + error);
            status = 1;
            continue;
        }
        const std::string& text = *read;
        const std::string name = std::filesystem::path(file).stem().string();
        scour::TableMap table = scour::D2TableMgr::LoadTableByText(name, text, 2, 3);
        for (const auto& [key, row] : table) std::cout << Dump(TableRowJson(key, row)) << '\n';
        if (!HasHeader(text, 2))
            engine::Log::Error(fmt::format("tables: {}: no header (the field names go on line 2)", file));
        else if (table.Empty())
            engine::Log::Error(fmt::format("tables: {}: no rows (rows start on line 3)", file));
        if (as == "shop")
            PrintRecords<scour::RefShop>(name, table);
        else if (as == "sign")
            PrintRecords<scour::RefSign>(name, table);
        else if (as == "task")
            PrintRecords<scour::RefTask>(name, table);
        else if (as == "reward")
            PrintRecords<scour::RefReward>(name, table);
        else if (as == "look")
            PrintRecords<scour::RefLook>(name, table);
    }
    std::cout.flush();
    return counter.errors > 0 ? 1 : status;
}

}  // namespace app
