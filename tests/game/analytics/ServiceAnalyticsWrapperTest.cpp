/*
 * Checks the three states of ServiceAnalyticsWrapper: before Initialize it queues events, after
 * consent it sends the queue and then each new event directly, and after a refusal it drops
 * everything. It also checks which object carries the ServiceAnalyticsClient component. The
 * wrapper is called without an instance, so its state is shared, and each test makes a new
 * TestWorld before touching it.
 */
#include "game/analytics/ServiceAnalyticsWrapper.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "tests/game/analytics/AnalyticsEvents.h"
#include "tests/support/TestWorld.h"

namespace scour {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using test::EventTexts;

TEST(ServiceAnalyticsWrapperTest, EventsBeforeTheClientStartsAreSentInArrivalOrderWhenItStarts) {
    test::TestWorld world;
    LogCapture capture(LogLevel::Debug);
    ServiceAnalyticsWrapper::TrackProgressEvent(ProgressionStatus::Start, "1", std::nullopt);
    // A score of 0 is a real score and must survive the queue: it comes out as "score 0", while
    // the start event with nullopt shows no score at all.
    ServiceAnalyticsWrapper::TrackProgressEvent(ProgressionStatus::Complete, "1", 0);
    EXPECT_EQ(ServiceAnalyticsWrapper::QueuedCount(), 2u);
    EXPECT_TRUE(EventTexts().empty()) << "nothing goes out before the client starts";
    EXPECT_TRUE(capture.Has(LogLevel::Debug, "not initialized; the event start is queued"));

    EXPECT_TRUE(ServiceAnalyticsWrapper::Initialize(true));
    EXPECT_TRUE(capture.Has(LogLevel::Debug, "SDKBundle/ServiceAnalyticsWrapper: sending 2 queued events"));
    EXPECT_EQ(ServiceAnalyticsWrapper::QueuedCount(), 0u);
    // Sent after the queue was emptied, so it has to come last in the list below.
    ServiceAnalyticsWrapper::TrackDesignEvent("shop_open", 2.5f);
    EXPECT_EQ(EventTexts(),
              (std::vector<std::string>{"start 1", "complete 1 score 0", "design shop_open value 2.5"}));
    EXPECT_TRUE(capture.Has(LogLevel::Debug, "sending the event shop_open"));
}

TEST(ServiceAnalyticsWrapperTest, WithoutConsentEveryEventIsDroppedAndTheQueueDiscarded) {
    test::TestWorld world;
    ServiceAnalyticsWrapper::TrackProgressEvent(ProgressionStatus::Start, "1", std::nullopt);
    LogCapture capture(LogLevel::Debug);
    EXPECT_FALSE(ServiceAnalyticsWrapper::Initialize(false));
    EXPECT_TRUE(ServiceAnalyticsWrapper::IsDisabled());
    EXPECT_TRUE(capture.Has(LogLevel::Debug, "no consent"));
    EXPECT_EQ(ServiceAnalyticsWrapper::QueuedCount(), 0u);
    // Removes the "no consent" line, so that the empty capture checked below speaks only for the
    // two events that follow.
    capture.Clear();
    ServiceAnalyticsWrapper::TrackProgressEvent(ProgressionStatus::Start, "2", std::nullopt);
    ServiceAnalyticsWrapper::TrackDesignEvent("x", std::nullopt);
    EXPECT_EQ(ServiceAnalyticsWrapper::QueuedCount(), 0u);
    EXPECT_TRUE(capture.Entries().empty()) << "a dropped event is not logged";
    EXPECT_TRUE(EventTexts().empty());
    EXPECT_EQ(engine::FindObjectOfType<ServiceAnalyticsClient>(), nullptr) << "the client never starts";
}

TEST(ServiceAnalyticsWrapperTest, TheClientGetsItsOwnNamedObjectOnce) {
    test::TestWorld world;
    ASSERT_TRUE(ServiceAnalyticsWrapper::Initialize(true));
    // Searching the whole world, rather than one object, shows that no second client was made.
    const auto clients = engine::FindObjectsOfType<ServiceAnalyticsClient>();
    ASSERT_EQ(clients.size(), 1u);
    EXPECT_EQ(clients[0]->GetGameObject().Name(), "ServiceAnalytics");
}

TEST(ServiceAnalyticsWrapperTest, AClientAlreadyInTheSceneIsUsedAndRenamed) {
    test::TestWorld world;
    engine::GameObject* go = engine::GameObject::Create("Analytics by the authors");
    // Added before Initialize, so the wrapper has a client to find and must not create its own.
    ServiceAnalyticsClient* client = go->AddComponent<ServiceAnalyticsClient>();
    ASSERT_TRUE(ServiceAnalyticsWrapper::Initialize(true));
    const auto clients = engine::FindObjectsOfType<ServiceAnalyticsClient>();
    ASSERT_EQ(clients.size(), 1u);
    // Comparing pointers shows it is the same component, not a replacement on the same object.
    EXPECT_EQ(clients[0], client);
    EXPECT_EQ(go->Name(), "ServiceAnalytics");
}

}  // namespace
}  // namespace scour
