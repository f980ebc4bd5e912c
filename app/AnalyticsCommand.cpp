// scour analytics
// Prints the analytics bundle's stored counters and how many events the analytics client has written
// (<data dir>/analytics/events.jsonl and the older events.1.jsonl). Only reads: it makes no file and no
// user id; it works while a game runs.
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
    "<data dir>/analytics/events.jsonl and to the older events.1.jsonl it is renamed to at 8 MiB\n"
    "(--data-dir sets the folder), one \"name: value\" a line. Lines that are no event (damaged or\n"
    "cut short) are counted apart: \"lines that are no event: N\", with a warning for each file.\n"
    "Exit 0 on success, 1 when the store cannot be opened, 2 on a usage error.\n";

void PrintLine(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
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
    // The events of the file and of the older one it was rotated into; lines that are no event are
    // counted apart, and said to be.
    using Client = scour::ServiceAnalyticsClient;
    int64_t events = 0, notEvents = 0;
    for (const auto& file : {Client::OlderEventsFile(), Client::EventsFile()}) {
        const Client::LineCount count = Client::CountLines(file);
        events += count.events;
        notEvents += count.notEvents;
        if (count.notEvents > 0)
            engine::Log::Warning(fmt::format("{}: {} line{} that {} no event (damaged or cut short), not counted",
                                             file.string(), count.notEvents, count.notEvents == 1 ? "" : "s",
                                             count.notEvents == 1 ? "is" : "are"));
    }
    PrintLine(fmt::format("events: {}", events));
    if (notEvents > 0) PrintLine(fmt::format("lines that are no event: {}", notEvents));
    std::fflush(stdout);
    return 0;
}

}  // namespace app
