// scour prefs list | get KEY | set KEY int|float|string VALUE | reset
// Reads and edits the player's preference store (<data dir>/prefs.sqlite3) from the command line.
// list and get only read: they make no file, and fail (exit 1) when the store cannot be opened.
#include <fmt/format.h>

#include <charconv>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "app/Subcommands.h"
#include "engine/log/Log.h"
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
    "Exit 0 on success, 1 when the store cannot be opened or the value is absent or not saved,\n"
    "2 on a usage error.\n";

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

// A value kept back (the file locked or not writable) or living only in memory was not saved: the store
// says so instead of a success.
int Saved(engine::PreferenceStore& store) {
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
            auto& store = engine::PreferenceStore::Default();
            store.SetInt(key, v);
            return Saved(store);
        }
        if (type == "float") {
            float v = 0;
            if (!ParseNumber(text, v)) return Usage(fmt::format("\"{}\" is no 32-bit float", text));
            auto& store = engine::PreferenceStore::Default();
            store.SetFloat(key, v);
            return Saved(store);
        }
        if (type == "string") {
            auto& store = engine::PreferenceStore::Default();
            store.SetString(key, text);
            return Saved(store);
        }
        return Usage(fmt::format("unknown type \"{}\"", type));
    }

    if (command == "reset") {
        if (args.size() != 1) return Usage("reset takes no arguments");
        auto& store = engine::PreferenceStore::Default();
        store.DeleteAll();
        return Saved(store);
    }

    return Usage(fmt::format("unknown prefs command \"{}\"", command));
}

}  // namespace app
