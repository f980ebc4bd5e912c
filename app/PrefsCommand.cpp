// scour prefs list | get KEY | set KEY int|float|string VALUE | reset
// Reads and edits the player's preference store (<data dir>/prefs.sqlite3) from the command line.
// list and get only read: they make no file, and fail (exit 1) when the store cannot be opened; they
// work while a game runs. set and reset refuse (exit 1) while a game runs on the same data folder.
#include <fmt/format.h>

#include <charconv>
#include <cstdio>
#include <functional>
#include <string_view>
#include <system_error>

#include "app/Subcommands.h"
#include "engine/log/Log.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/PreferenceStore.h"

namespace app {
namespace {

constexpr const char* kUsage = "usage: scour prefs list | get KEY | set KEY int|float|string VALUE | reset";
constexpr const char* kHelp =
    "usage: scour prefs list | get KEY | set KEY int|float|string VALUE | reset\n"
    "\n"
    "The player's stored values, in <data dir>/prefs.sqlite3 (--data-dir sets the folder).\n"
    "  list                        every key with its type and value, one a line (key<TAB>type<TAB>value)\n"
    "  get KEY                     the value of KEY; exit 1 when there is none\n"
    "  set KEY int|float|string V  store V under KEY\n"
    "  reset                       delete every key\n"
    "list and get work while a game runs; set and reset are refused until it ends.\n"
    "Exit 0 on success, 1 when the store cannot be opened, the value is absent or not saved, or a game\n"
    "runs on the same data folder (set, reset), 2 on a usage error.\n";

int Usage(std::string_view problem) {
    engine::Log::Error(fmt::format("{}; {}", problem, kUsage));
    return 2;
}

// Locale-free: the whole text must be the number.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && !text.empty();
}

void PrintLine(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

// Changes the store with `change` and saves. A running game holds its data folder and keeps its values
// in memory, so a value written beside it would be overwritten by the game's own: while a game runs
// nothing is changed (exit 1). A value kept back (the file locked or not writable) or living only in
// memory was not saved: the store says so instead of a success.
int Change(const std::function<void(engine::PreferenceStore&)>& change) {
    engine::FolderLock lock(engine::Paths::DataDir());
    if (lock.GetState() == engine::FolderLock::State::InUse) {
        engine::Log::Error(fmt::format("the data folder {} is in use by a running game ({}); close it first: "
                                       "nothing was changed",
                                       lock.Folder().string(), lock.Problem()));
        return 1;
    }
    engine::PreferenceStore& store = engine::PreferenceStore::Default();
    change(store);
    return store.Save() ? 0 : 1;
}

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args) {
    if (args.empty()) return Usage("missing a prefs command");
    const std::string& command = args[0];

    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kHelp, stdout);
        std::fflush(stdout);
        return 0;
    }

    if (command == "list") {
        if (args.size() != 1) return Usage("list takes no arguments");
        // The store said why it cannot be opened; listing nothing would pass for an empty store.
        engine::PreferenceStore store(engine::PreferenceStore::DefaultFile(),
                                      engine::PreferenceStore::Access::ReadOnly);
        if (store.Unavailable()) return 1;
        const auto entries = store.Entries();
        for (const auto& e : entries)
            PrintLine(fmt::format("{}\t{}\t{}", e.key, engine::PrefTypeName(e.Type()), e.ValueText()));
        std::fflush(stdout);
        if (entries.empty())
            engine::Log::Info(fmt::format("the preference store {} is empty", store.File().string()));
        return 0;
    }

    if (command == "get") {
        if (args.size() != 2) return Usage("get takes one KEY");
        engine::PreferenceStore store(engine::PreferenceStore::DefaultFile(),
                                      engine::PreferenceStore::Access::ReadOnly);
        if (store.Unavailable()) return 1;
        const std::string& key = args[1];
        if (auto e = store.Find(key)) {
            PrintLine(e->ValueText());
            std::fflush(stdout);
            return 0;
        }
        engine::Log::Error(fmt::format("no preference \"{}\" in {}", key, store.File().string()));
        return 1;
    }

    if (command == "set") {
        if (args.size() != 4) return Usage("set takes KEY TYPE VALUE");
        const std::string& key = args[1];
        const std::string& type = args[2];
        const std::string& text = args[3];
        if (type == "int") {
            int32_t v = 0;
            if (!ParseNumber(text, v)) return Usage(fmt::format("\"{}\" is no 32-bit int", text));
            return Change([&](engine::PreferenceStore& store) { store.SetInt(key, v); });
        }
        if (type == "float") {
            float v = 0;
            if (!ParseNumber(text, v)) return Usage(fmt::format("\"{}\" is no 32-bit float", text));
            return Change([&](engine::PreferenceStore& store) { store.SetFloat(key, v); });
        }
        if (type == "string") {
            return Change([&](engine::PreferenceStore& store) { store.SetString(key, text); });
        }
        return Usage(fmt::format("unknown type \"{}\"", type));
    }

    if (command == "reset") {
        if (args.size() != 1) return Usage("reset takes no arguments");
        return Change([](engine::PreferenceStore& store) { store.DeleteAll(); });
    }

    return Usage(fmt::format("unknown prefs command \"{}\"", command));
}

}  // namespace app
