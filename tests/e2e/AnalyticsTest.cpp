// The real executable with the real assets and the analytics bundle: what a run leaves in the events
// file and the preference store, what goes wrong when the events file, the settings asset or a stored
// counter is bad (one error line each, the game plays on), and that no settings value reaches the log
// or the events.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Player.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextShape.h"

namespace {

using nlohmann::json;
using testing_support::kPlayer;
using testing_support::ReadAll;
using testing_support::RunScour;

// This folder is the default for Play and also the place SettingsTexts reads, so the texts
// searched for are those of the settings the game was started with.
const std::filesystem::path kAssets = std::filesystem::path(SCOUR_SOURCE_DIR) / "assets";

// Reads only the current events.jsonl, not the older events.1.jsonl. json::parse throws on a
// damaged line, so a half-written event fails the calling test instead of being skipped.
std::vector<json> Events(const std::filesystem::path& data) {
    std::vector<json> out;
    std::istringstream in(ReadAll(data / "analytics/events.jsonl"));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(json::parse(line));
    return out;
}

// The && chain gives a bool, which adds 1 or 0 to n. Each event must have a "kind"; "status" and
// "progression" are looked up only once the kind is "progression", so other kinds need not have
// them. The level is compared as text: "1", not the number 1.
int CountEvents(const std::vector<json>& events, const std::string& status, const std::string& level) {
    int n = 0;
    for (const auto& e : events)
        n += e["kind"] == "progression" && e["status"] == status && e["progression"] == level;
    return n;
}

// Asks the executable itself, in a second run on the same data folder, so the value must have
// outlived the game's process. The printed value keeps its line end, which is why callers compare
// with "1\n". Any failing exit code gives "(none)", so a missing key and a failed command look
// alike here.
std::string Pref(const std::filesystem::path& data, const std::string& key) {
    auto p = RunScour({"--data-dir", data.string(), "prefs", "get", key});
    return p.exitCode == 0 ? p.out : "(none)";
}

// rfind with start position 0 matches only at the beginning of the line, so a message that merely
// mentions "error:" further on is not counted. This relies on the plain log format, where the
// level comes first.
std::vector<std::string> Errors(const testing_support::ProcessResult& r) {
    std::vector<std::string> errors;
    for (const auto& l : r.ErrLines())
        if (l.rfind("error:", 0) == 0) errors.push_back(l);
    return errors;
}

// Every non-empty text of the shipped settings: none may show up in a log line or an event line.
std::vector<std::string> SettingsTexts() {
    std::vector<std::string> out;
    const json settings = json::parse(ReadAll(kAssets / "SDKBundle/Settings.json"));
    // Only texts at the top level of the file are collected; switches, numbers and nested values
    // are passed over. Empty texts have to be left out because find("") succeeds in every string
    // and would make each check fail.
    for (const auto& [k, v] : settings.items())
        if (v.is_string() && !v.get<std::string>().empty()) out.push_back(v.get<std::string>());
    return out;
}

// A failure names the place but not the value, so the test's own output does not show it either.
void ExpectNoSettingsValueIn(const std::string& text, const std::string& where) {
    const auto secrets = SettingsTexts();
    // Without this check an empty list would let the loop below pass without comparing anything.
    // ASSERT leaves only this helper; the calling test carries on.
    ASSERT_FALSE(secrets.empty()) << "the shipped settings carry placeholder keys and a token";
    for (const auto& s : secrets)
        EXPECT_EQ(text.find(s), std::string::npos) << where << " shows a settings value";
}

// The fixed arguments come first and extra is appended, so a test adds only what it is about.
// Calling it again with the same data folder continues with the stored counters and events of the
// run before.
testing_support::ProcessResult Play(const std::filesystem::path& data, std::vector<std::string> extra = {},
                                    const std::filesystem::path& assets = kAssets) {
    std::vector<std::string> args{"--headless",  "--log-format", "plain",        "--data-dir",
                                  data.string(), "--assets",     assets.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunScour(args);
}

TEST(Analytics, EachRunToTheTitleSendsOneLevelStartAndCountsOneGame) {
    testing_support::TempFolder dir;
    const auto data = dir / "data";
    // Both runs share one data folder, so the totals must grow: after run 2 there are two events,
    // two starts of level 1 and a stored count of 2. A file rewritten at each start would still
    // hold one event.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        auto r = Play(data, {"--frames", "300"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(Errors(r).empty()) << r.err;
        const auto events = Events(data);
        EXPECT_EQ(events.size(), static_cast<size_t>(run));
        EXPECT_EQ(CountEvents(events, "start", "1"), run);
        EXPECT_EQ(Pref(data, "ZephBundle_GameCount"), std::to_string(run) + "\n");
        ExpectNoSettingsValueIn(r.err + r.out, "the log");
        // The user id is in the events and nowhere in the log.
        ASSERT_FALSE(events.empty());
        // In the second run events[0] is still the event of the first run, so comparing every
        // event with it also shows that the id was kept between the runs.
        const std::string user = events[0]["user"];
        EXPECT_EQ(r.err.find(user), std::string::npos) << "the log shows the user id";
        for (const auto& e : events) EXPECT_EQ(e["user"], user) << "one user id for the install";
    }
    ExpectNoSettingsValueIn(ReadAll(data / "analytics/events.jsonl"), "the events file");
}

// The bundle and its stand-ins say in one info line what runs and where the events go; what each
// part says while it starts, and each event sent, is at debug level.
TEST(Analytics, TheBundleIsOneInfoLineAndItsDetailsAreDebugLines) {
    testing_support::TempFolder dir;
    const auto data = dir / "data";
    // A line that holds several of these words is still collected once. The search is
    // case-sensitive.
    const auto aboutTheBundle = [](const std::string& line) {
        for (const char* word : {"SDKBundle", "SocialSdk", "analytics", "attribution", "social"})
            if (line.find(word) != std::string::npos) return true;
        return false;
    };
    auto r = Play(data, {"--frames", "300"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> lines;
    for (const auto& l : r.ErrLines())
        if (aboutTheBundle(l)) lines.push_back(l);
    // ASSERT and not EXPECT, because lines[0] is read next and would not exist if nothing had been
    // collected.
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_EQ(lines[0], "info: analytics: events are kept in " + (data / "analytics/events.jsonl").string() +
                            "; the attribution and social services are stand-ins that send nothing");

    auto debug = Play(data, {"--frames", "300", "--log-level", "debug"});
    ASSERT_EQ(debug.exitCode, 0) << debug.err;
    for (const char* detail : {"SDKBundle/ZephSDKBundle: Initializing Analytics", "SocialSdk: started",
                               "SDKBundle/ServiceAnalyticsWrapper: sending the event start"}) {
        bool found = false;
        // The text must be on a line that starts with "debug: "; the same words at another level
        // do not count.
        for (const auto& l : debug.ErrLines())
            found = found || (l.starts_with("debug: ") && l.find(detail) != std::string::npos);
        EXPECT_TRUE(found) << detail << " in " << debug.err;
    }
    ExpectNoSettingsValueIn(debug.err + debug.out, "the debug log");
}

TEST(Analytics, AWonLevelSendsItsCompletionAndCountsTheWin) {
    testing_support::TempFolder dir;
    const auto data = dir / "data";
    // No frame limit is given here: the run goes on until the built-in player has finished.
    auto r = Play(data, {"--autoplay"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Errors(r).empty()) << r.err;
    const auto events = Events(data);
    EXPECT_EQ(CountEvents(events, "start", "1"), 1);
    EXPECT_EQ(CountEvents(events, "complete", "1"), 1);
    for (const auto& e : events) {
        if (e["status"] == "complete") {
            EXPECT_EQ(e["score"], 0);
        }
    }
    EXPECT_EQ(Pref(data, "ZephBundle_SuccessfulGameCount"), "1\n");
    EXPECT_EQ(Pref(data, "ZephBundle_Level"), "1\n");
    ExpectNoSettingsValueIn(r.err + r.out, "the log");
    ExpectNoSettingsValueIn(ReadAll(data / "analytics/events.jsonl"), "the events file");

    auto a = RunScour({"--data-dir", data.string(), "analytics"});
    ASSERT_EQ(a.exitCode, 0) << a.err;
    const std::string userLine = "user id: ";
    const size_t at = a.out.find(userLine);
    ASSERT_NE(at, std::string::npos) << a.out;
    EXPECT_TRUE(testing_support::IsUuid4(a.out.substr(at + userLine.size(), 36))) << a.out;
    // The user id differs from run to run, so the output is compared in parts: the text before it,
    // the 36 characters of the id by their shape, and the text after it. One win in two counted
    // games gives the win rate 1 / 2 = 0.500.
    EXPECT_EQ(a.out.substr(0, at), "games: 2\nsuccessful games: 1\nlevel: 1\nwin rate: 0.500\n");
    EXPECT_EQ(a.out.substr(at + userLine.size() + 36), "\nevents: 3\n");
}

TEST(Analytics, TheCommandOnAFreshFolderShowsZerosAndMakesNothing) {
    testing_support::TempFolder dir;
    const auto data = dir / "data";
    auto a = RunScour({"--data-dir", data.string(), "analytics"});
    ASSERT_EQ(a.exitCode, 0) << a.err;
    EXPECT_EQ(a.out,
              "games: 0\nsuccessful games: 0\nlevel: (none)\nwin rate: 0.000\nuser id: (none)\nevents: 0\n");
    // Showing the zeros must not create the store as a side effect.
    EXPECT_FALSE(std::filesystem::exists(data / "prefs.sqlite3"));
    auto bad = RunScour({"--data-dir", data.string(), "analytics", "extra"});
    EXPECT_EQ(bad.exitCode, 2);
}

TEST(Analytics, TheCommandCountsTheOlderFileTooAndLinesThatAreNoEventApart) {
    testing_support::TempFolder dir;
    const auto data = dir / "data";
    // The line end is a separate ordinary literal joined to the raw one, since \n inside a raw
    // string would stay two characters.
    const std::string event = R"({"time":"t","kind":"design","event":"e","user":"u"})" "\n";
    dir.Write("data/analytics/events.1.jsonl", event + event);
    // Two good events here and two in the older file make 4. The three others are text that is not
    // JSON, JSON whose kind is a number, and a last line cut off in the middle of a word.
    const auto current = dir.Write("data/analytics/events.jsonl",
                                   event + "not json at all\n" + R"({"kind":3})" "\n" + event + R"({"kind":"desi)");
    const struct {
        const char* name;
        std::string text;
        std::string events;
        const char* warning;
    } cases[] = {
        {"damaged and cut short", testing_support::ReadAll(current),
         "events: 4\nlines that are no event: 3\n",
         "3 lines that are no event (damaged or cut short), not counted"},
        {"only events", event, "events: 3\n", nullptr},
    };
    // The older file stays in place for both cases, so the second one counts 2 + 1 = 3 events. A
    // null warning means that no warning at all may appear.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write("data/analytics/events.jsonl", c.text);
        auto a = RunScour({"--log-format", "plain", "--data-dir", data.string(), "analytics"});
        ASSERT_EQ(a.exitCode, 0) << a.err;
        const auto at = a.out.find("events: ");
        ASSERT_NE(at, std::string::npos) << a.out;
        EXPECT_EQ(a.out.substr(at), c.events);
        if (c.warning)
            EXPECT_NE(a.err.find("warning: " + current.string() + ": " + c.warning), std::string::npos)
                << a.err;
        else
            EXPECT_EQ(a.err.find("warning:"), std::string::npos) << a.err;
    }
}

TEST(Analytics, ADamagedSettingsAssetIsOneErrorLineAndTheGamePlaysOn) {
    testing_support::TempFolder dir;
    // The project's assets with the settings asset replaced.
    const auto assets = dir / "assets";
    std::filesystem::create_directories(assets / "SDKBundle");
    // Everything except SDKBundle is linked to the real assets, so only the settings differ and
    // nothing large is copied.
    for (const auto& e : std::filesystem::directory_iterator(kAssets))
        if (e.path().filename() != "SDKBundle")
            std::filesystem::create_directory_symlink(e.path(), assets / e.path().filename());
    // The second comma and the missing closing brace make this invalid JSON.
    dir.Write("assets/SDKBundle/Settings.json", "{\"enableServiceAnalytics\": true,,");
    const auto data = dir / "data";
    auto r = Play(data, {"--frames", "300"}, assets);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto errors = Errors(r);
    ASSERT_EQ(errors.size(), 1u) << r.err;
    EXPECT_NE(errors[0].find("SDKBundle/Settings.json: line 1, column "), std::string::npos) << errors[0];
    EXPECT_NE(r.err.find("ran 300 frames"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(data / "analytics/events.jsonl")) << "no analytics without settings";
    EXPECT_EQ(Pref(data, "ZephBundle_GameCount"), "1\n") << "the game is still counted";
}

TEST(Analytics, AStoredCounterOfTheWrongTypeIsOneErrorLineAndCountingGoesOn) {
    testing_support::TempFolder dir;
    const auto data = dir / "data";
    // Puts a text where the game keeps a whole number, before the game's first run in this folder.
    auto set =
        RunScour({"--data-dir", data.string(), "prefs", "set", "ZephBundle_GameCount", "string", "many"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    auto r = Play(data, {"--frames", "300"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto errors = Errors(r);
    ASSERT_EQ(errors.size(), 1u) << r.err;
    EXPECT_NE(errors[0].find("\"ZephBundle_GameCount\" is stored as string, not int"), std::string::npos)
        << errors[0];
    EXPECT_EQ(CountEvents(Events(data), "start", "1"), 1);
    // The text "many" has been replaced by a number: counting starts again from nothing, and this
    // run is the first.
    EXPECT_EQ(Pref(data, "ZephBundle_GameCount"), "1\n");
}

// The game run as the player, from a copy the player can reach; nothing when that account cannot be
// taken.
std::optional<testing_support::ProcessResult> PlayAsPlayer(const testing_support::PlayersGame& game,
                                                           const std::filesystem::path& data) {
    // The result comes back as one string: the exit code, a line end, then the error output.
    // Standard output is not carried over, so the out field of the returned result stays empty.
    const auto out = testing_support::AsPlayer([&] {
        std::vector<std::string> args{"--headless",           "--log-format", "plain",
                                      "--data-dir",           data.string(),  "--assets",
                                      game.Assets().string(), "--frames",     "300"};
        const auto r = testing_support::RunProgram(game.Binary().string(), args);
        return std::to_string(r.exitCode) + "\n" + r.err;
    });
    // An empty string must be caught here too, since std::stoi throws when it finds no number.
    if (!out || out->empty()) return std::nullopt;
    testing_support::ProcessResult r;
    // Only the first line end separates the two parts; later ones belong to the log. "0\ninfo:
    // a\ninfo: b" gives exit code 0 and the two info lines.
    r.exitCode = std::stoi(out->substr(0, out->find('\n')));
    r.err = out->substr(out->find('\n') + 1);
    return r;
}

TEST(Analytics, AnEventsFolderThePlayerCannotWriteIsOneErrorLineAndKeepsWhatItHolds) {
    // Root is needed to give the files to another user. The game itself must then run as that
    // user, because permission bits do not hold root back.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the check as an ordinary user";
    testing_support::TempFolder dir;
    // Others need the execute bit on this folder to reach the data folder inside it.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const auto data = dir / "data";
    const std::string earlier = R"({"kind":"progression","status":"start","progression":"1","user":"u"})";
    dir.Write("data/analytics/events.jsonl", earlier + "\n");
    for (const auto& p : {data, data / "analytics", data / "analytics/events.jsonl"})
        ASSERT_EQ(::chown(p.c_str(), kPlayer, kPlayer), 0) << p;
    // The data folder stays writable for its owner, so the preferences can still be stored. Only
    // the events are blocked: mode 0400 forbids appending to the file, and 0500 on its folder
    // forbids creating, renaming or removing files there.
    ASSERT_EQ(::chmod(data.c_str(), 0700), 0);
    ASSERT_EQ(::chmod((data / "analytics/events.jsonl").c_str(), 0400), 0);
    ASSERT_EQ(::chmod((data / "analytics").c_str(), 0500), 0);

    const testing_support::PlayersGame game;
    ASSERT_EQ(game.error, "");
    auto r = PlayAsPlayer(game, data);
    if (!r) GTEST_SKIP() << "cannot run the game as uid " << kPlayer;
    ASSERT_EQ(r->exitCode, 0) << r->err;
    const auto errors = Errors(*r);
    ASSERT_EQ(errors.size(), 1u) << r->err;
    EXPECT_NE(errors[0].find("events.jsonl: cannot be written"), std::string::npos) << errors[0];
    EXPECT_NE(r->err.find("ran 300 frames"), std::string::npos) << r->err;
    EXPECT_EQ(ReadAll(data / "analytics/events.jsonl"), earlier + "\n") << "what was written stays";
    // The failed event must not stop the game from being counted in the preference store.
    EXPECT_EQ(Pref(data, "ZephBundle_GameCount"), "1\n");
}

}  // namespace
