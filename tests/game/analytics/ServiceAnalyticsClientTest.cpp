/*
 * Checks the analytics client's events file, to which every event is added as one JSON line. The
 * first tests cover the content of a line and adding to an existing file. The rest put the file in
 * trouble: a path that cannot be written, a write that stops partway, a line left unfinished, and
 * a file that has grown to its limit. In each of these the file must go on holding whole lines, so
 * the checks read the raw text as well as the parsed events.
 */
#include "game/analytics/ServiceAnalyticsClient.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/analytics/AnalyticsUserIdHelper.h"
#include "tests/game/analytics/AnalyticsEvents.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TextShape.h"

namespace scour {
namespace {

using engine::LogCapture;
using engine::LogLevel;

TEST(ServiceAnalyticsClientTest, EachEventIsOneJsonLineWithTimeKindAndUser) {
    test::TestWorld world;
    ServiceAnalyticsClient::NewProgressionEvent(ProgressionStatus::Start, "1");
    // A score is written only when one is passed, and a negative one is kept as it is.
    ServiceAnalyticsClient::NewProgressionEvent(ProgressionStatus::Fail, "2", -3);
    ServiceAnalyticsClient::NewDesignEvent("shop_open");
    ServiceAnalyticsClient::NewDesignEvent("gold", 2.5f);
    EXPECT_EQ(ServiceAnalyticsClient::EventsFile(), world.DataDir() / "analytics" / "events.jsonl");
    const auto events = test::ReadEvents();
    ASSERT_EQ(events.size(), 4u);
    // The id is stored once made, so asking for it after the events gives the same one they carry.
    const std::string user = AnalyticsUserIdHelper::GetUserId();
    for (const auto& e : events) {
        EXPECT_TRUE(testing_support::HasShape(e["time"].get<std::string>(), "9999-99-99T99:99:99.999Z"))
            << e.dump();
        EXPECT_EQ(e["user"], user);
    }
    // The fields in a fixed order, as the file holds them.
    const std::string text = testing_support::ReadAll(ServiceAnalyticsClient::EventsFile());
    // The order is checked on the raw text because a parsed nlohmann::json object sorts its keys.
    // The time differs on each run, so the comparison starts at "kind".
    const std::string first = text.substr(0, text.find('\n'));
    EXPECT_EQ(first.substr(first.find(",\"kind\"")),
              R"(,"kind":"progression","status":"start","progression":"1","user":")" + user + "\"}");
    EXPECT_EQ(first.rfind("{\"time\":\"", 0), 0u) << first;
    EXPECT_EQ(events[1]["status"], "fail");
    EXPECT_EQ(events[1]["score"], -3);
    EXPECT_EQ(events[2]["kind"], "design");
    EXPECT_EQ(events[2]["event"], "shop_open");
    EXPECT_FALSE(events[2].contains("value"));
    EXPECT_EQ(events[3]["value"], 2.5);
}

TEST(ServiceAnalyticsClientTest, EventsAreAddedAfterWhatTheFileAlreadyHolds) {
    test::TestWorld world;
    std::filesystem::create_directories(world.DataDir() / "analytics");
    const std::string earlier = R"({"kind":"progression","status":"start","progression":"9","user":"u"})";
    // The temporary stream closes at the end of the statement, so the line is on disk before the
    // client opens the file.
    std::ofstream(ServiceAnalyticsClient::EventsFile()) << earlier << "\n";
    ServiceAnalyticsClient::NewProgressionEvent(ProgressionStatus::Complete, "9", 0);
    const std::string text = testing_support::ReadAll(ServiceAnalyticsClient::EventsFile());
    EXPECT_EQ(text.rfind(earlier + "\n", 0), 0u) << text;
    EXPECT_EQ(test::EventTexts(), (std::vector<std::string>{"start 9", "complete 9 score 0"}));
}

TEST(ServiceAnalyticsClientTest, AFileThatCannotBeWrittenIsOneErrorLineForTheRun) {
    test::TestWorld world;
    // A plain file takes the folder's name, so neither the folder nor the events file in it can be
    // created.
    std::ofstream(world.DataDir() / "analytics") << "a file where the folder belongs";
    LogCapture capture;
    ServiceAnalyticsClient::NewProgressionEvent(ProgressionStatus::Start, "1");
    ServiceAnalyticsClient::NewProgressionEvent(ProgressionStatus::Complete, "1", 0);
    const auto errors = capture.Messages(LogLevel::Error);
    // Both events fail, but the second adds no further error line.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("events.jsonl: cannot be written"), std::string::npos) << errors[0];
    EXPECT_EQ(testing_support::ReadAll(world.DataDir() / "analytics"), "a file where the folder belongs");
}

// Lines of the file, each checked to be a JSON object with a kind.
std::vector<std::string> WholeEventLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    const std::string text = testing_support::ReadAll(file);
    // getline returns a last line whether or not a newline ends it, so an unfinished end has to be
    // looked for separately.
    EXPECT_TRUE(text.empty() || text.back() == '\n') << "the file ends with a whole line";
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // With exceptions turned off, bad text gives a discarded value that is no object, so it is
        // reported as a failed check together with the line itself.
        const auto j = nlohmann::json::parse(line, nullptr, false);
        EXPECT_TRUE(j.is_object() && j.contains("kind")) << "not an event: " << line;
        lines.push_back(line);
    }
    return lines;
}

// Builds whole event lines, numbered from 0 and each ended by a newline, as content that was there
// before the test's own events.
std::string EarlierLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += R"({"kind":"design","event":"earlier )" + std::to_string(i) + R"(","user":"u"})" "\n";
    return text;
}

// The size past which this process may not write a file (as a full disk would stop it), for the length
// of a test; writing past it fails instead of raising SIGXFSZ.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old);
        // By default SIGXFSZ ends the process. It is ignored before the limit is lowered, so a
        // write that goes too far comes back as an error.
        previous = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old;
        // Lowers only the soft limit. The hard one stays as it was, which lets the destructor
        // raise the soft limit again without special rights.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit before the signal handler, the reverse of the constructor, so the low
    // limit is never in force with the old handler back.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old);
        ::signal(SIGXFSZ, previous);
    }

  private:
    rlimit old{};
    void (*previous)(int) = nullptr;
};

TEST(ServiceAnalyticsClientTest, AWriteCutShortIsCutBackSoTheNextEventStartsALineOfItsOwn) {
    test::TestWorld world;
    AnalyticsUserIdHelper::GetUserId();  // the user id is in the store before the disk fills
    const auto file = ServiceAnalyticsClient::EventsFile();
    std::filesystem::create_directories(file.parent_path());
    // The limit set below applies to every file the process writes, not just this one. With 4000
    // lines it is large enough that small files can still be written.
    const std::string earlier = EarlierLines(4000);
    std::ofstream(file, std::ios::binary) << earlier;
    LogCapture capture;
    {
        // Room for a few bytes more: the next line goes in only in part.
        FileSizeLimit full(earlier.size() + 25);
        ServiceAnalyticsClient::NewProgressionEvent(ProgressionStatus::Start, "1");
        ServiceAnalyticsClient::NewProgressionEvent(ProgressionStatus::Start, "2");
    }
    EXPECT_EQ(testing_support::ReadAll(file), earlier) << "the part written is cut back";
    std::vector<std::string> errors;
    // Counts only errors that name the events file, so messages about other files do not matter
    // here.
    for (const auto& e : capture.Messages(LogLevel::Error))
        if (e.find("events.jsonl") != std::string::npos) errors.push_back(e);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot be written (only 25 of "), std::string::npos) << errors[0];

    // The limit ended with the block above, so this event is written in the same run that saw the
    // failure: 4000 earlier lines and one new one.
    ServiceAnalyticsClient::NewProgressionEvent(ProgressionStatus::Complete, "1", 0);
    const auto lines = WholeEventLines(file);
    ASSERT_EQ(lines.size(), 4001u);
    EXPECT_NE(lines.back().find(R"("status":"complete")"), std::string::npos) << lines.back();
    EXPECT_EQ(ServiceAnalyticsClient::CountLines(file).notEvents, 0);
}

TEST(ServiceAnalyticsClientTest, ALineAnEarlierRunLeftUnfinishedIsCutOffBeforeTheNextEvent) {
    test::TestWorld world;
    const auto file = ServiceAnalyticsClient::EventsFile();
    std::filesystem::create_directories(file.parent_path());
    // Each case gives the file's content before the event and the part that must survive. In the
    // last one the unfinished line is 10000 bytes long, so the last newline lies far from the end
    // of the file.
    const struct {
        const char* name;
        std::string before;
        std::string kept;
    } cases[] = {
        {"after whole lines", EarlierLines(2) + R"({"kind":"progr)", EarlierLines(2)},
        {"nothing whole", R"({"kind":"progr)", ""},
        {"a long unfinished line", EarlierLines(1) + std::string(10000, 'x'), EarlierLines(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Truncates the file, so nothing from the previous case remains.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.before;
        LogCapture capture;
        ServiceAnalyticsClient::NewDesignEvent("shop_open");
        const std::string text = testing_support::ReadAll(file);
        EXPECT_EQ(text.substr(0, c.kept.size()), c.kept);
        // Each newline in the kept part stands for one whole line, and the new event adds one: 3,
        // 1 and 2 lines for the three cases.
        EXPECT_EQ(WholeEventLines(file).size(), static_cast<size_t>(std::count(c.kept.begin(), c.kept.end(), '\n')) + 1);
        // Each case has its own capture and expects its own warning, unlike the write error, which
        // is reported once per run.
        EXPECT_TRUE(capture.Has(LogLevel::Warning, "events.jsonl: its last line was unfinished"));
    }
}

TEST(ServiceAnalyticsClientTest, AtEightMebibytesTheFileBecomesTheOlderOneAndANewOneBegins) {
    test::TestWorld world;
    const auto file = ServiceAnalyticsClient::EventsFile();
    const auto older = ServiceAnalyticsClient::OlderEventsFile();
    EXPECT_EQ(older, world.DataDir() / "analytics" / "events.1.jsonl");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(older) << EarlierLines(3);  // the one before: it goes
    const std::string line = EarlierLines(1);
    std::string full;
    // Adds whole lines of equal length, so dividing the two sizes at the end of the test gives the
    // exact number of events.
    while (full.size() + line.size() <= static_cast<size_t>(ServiceAnalyticsClient::ROTATE_BYTES) - 100)
        full += line;
    std::ofstream(file, std::ios::binary) << full;

    // Less than 100 bytes of room: the event's line is longer, so the file turns over before it.
    ServiceAnalyticsClient::NewDesignEvent("turns over");
    // The older file now holds exactly the full content, so its three earlier lines were replaced
    // and not added to.
    EXPECT_EQ(testing_support::ReadAll(older), full);
    const auto lines = WholeEventLines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("turns over"), std::string::npos);
    ServiceAnalyticsClient::NewDesignEvent("next");
    EXPECT_EQ(WholeEventLines(file).size(), 2u) << "a small file grows as before";
    EXPECT_EQ(ServiceAnalyticsClient::CountLines(older).events,
              static_cast<int64_t>(full.size() / line.size()));
}

}  // namespace
}  // namespace scour
