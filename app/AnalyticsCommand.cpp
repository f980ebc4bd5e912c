// scour analytics
// Prints the analytics bundle's stored counters and how many events the analytics client has written
// (<data dir>/analytics/events.jsonl). Only reads: it makes no file and no user id.
#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/Subcommands.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/analytics/AnalyticsStorageHelper.h"
#include "game/analytics/AnalyticsUserIdHelper.h"
#include "game/analytics/ServiceAnalyticsClient.h"

namespace app {
namespace {

constexpr const char* kHelp =
    "usage: scour analytics\n"
    "\n"
    "The analytics bundle's stored counters and the number of events written to\n"
    "<data dir>/analytics/events.jsonl (--data-dir sets the folder), one \"name: value\" a line.\n"
    "Exit 0 on success, 1 when the store cannot be opened, 2 on a usage error.\n";

void PrintLine(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

// Lines with something on them; a missing file has none.
long CountEvents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    long n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find_first_not_of(" \t\r") != std::string::npos) ++n;
    return n;
}

}  // namespace

int RunAnalyticsCommand(const std::vector<std::string>& args) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        std::fputs(kHelp, stdout);
        std::fflush(stdout);
        return 0;
    }
    if (!args.empty()) {
        engine::Log::Error("analytics takes no arguments; usage: scour analytics");
        return 2;
    }
    using scour::AnalyticsStorageHelper;
    engine::PreferenceStore store(engine::PreferenceStore::DefaultFile(),
                                  engine::PreferenceStore::Access::ReadOnly);
    if (store.Unavailable()) return 1;
    const int32_t games = AnalyticsStorageHelper::ReadInt(store, AnalyticsStorageHelper::GAME_COUNT);
    const int32_t wins =
        AnalyticsStorageHelper::ReadInt(store, AnalyticsStorageHelper::SUCCESSFUL_GAME_COUNT);
    const std::string level = AnalyticsStorageHelper::ReadString(store, AnalyticsStorageHelper::LEVEL);
    const std::string user = AnalyticsStorageHelper::ReadString(store, scour::AnalyticsUserIdHelper::KEY);
    PrintLine(fmt::format("games: {}", games));
    PrintLine(fmt::format("successful games: {}", wins));
    PrintLine(fmt::format("level: {}", level.empty() ? "(none)" : level));
    PrintLine(fmt::format("win rate: {:.3f}", AnalyticsStorageHelper::WinRate(games, wins)));
    PrintLine(fmt::format("user id: {}", user.empty() ? "(none)" : user));
    PrintLine(fmt::format("events: {}", CountEvents(scour::ServiceAnalyticsClient::EventsFile())));
    std::fflush(stdout);
    return 0;
}

}  // namespace app
