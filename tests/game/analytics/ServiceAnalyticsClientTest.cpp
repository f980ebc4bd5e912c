#include "game/analytics/ServiceAnalyticsClient.h"

#include <gtest/gtest.h>

#include <fstream>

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
    ServiceAnalyticsClient::NewProgressionEvent(ProgressionStatus::Fail, "2", -3);
    ServiceAnalyticsClient::NewDesignEvent("shop_open");
    ServiceAnalyticsClient::NewDesignEvent("gold", 2.5f);
    EXPECT_EQ(ServiceAnalyticsClient::EventsFile(), world.DataDir() / "analytics" / "events.jsonl");
    const auto events = test::ReadEvents();
    ASSERT_EQ(events.size(), 4u);
    const std::string user = AnalyticsUserIdHelper::GetUserId();
    for (const auto& e : events) {
        EXPECT_TRUE(testing_support::HasShape(e["time"].get<std::string>(), "9999-99-99T99:99:99.999Z"))
            << e.dump();
        EXPECT_EQ(e["user"], user);
    }
    // The fields in a fixed order, as the file holds them.
    const std::string text = testing_support::ReadAll(ServiceAnalyticsClient::EventsFile());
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
    std::ofstream(ServiceAnalyticsClient::EventsFile()) << earlier << "\n";
    ServiceAnalyticsClient::NewProgressionEvent(ProgressionStatus::Complete, "9", 0);
    const std::string text = testing_support::ReadAll(ServiceAnalyticsClient::EventsFile());
    EXPECT_EQ(text.rfind(earlier + "\n", 0), 0u) << text;
    EXPECT_EQ(test::EventTexts(), (std::vector<std::string>{"start 9", "complete 9 score 0"}));
}

TEST(ServiceAnalyticsClientTest, AFileThatCannotBeWrittenIsOneErrorLineForTheRun) {
    test::TestWorld world;
    std::ofstream(world.DataDir() / "analytics") << "a file where the folder belongs";
    LogCapture capture;
    ServiceAnalyticsClient::NewProgressionEvent(ProgressionStatus::Start, "1");
    ServiceAnalyticsClient::NewProgressionEvent(ProgressionStatus::Complete, "1", 0);
    const auto errors = capture.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("events.jsonl: cannot be written"), std::string::npos) << errors[0];
    EXPECT_EQ(testing_support::ReadAll(world.DataDir() / "analytics"), "a file where the folder belongs");
}

}  // namespace
}  // namespace scour
