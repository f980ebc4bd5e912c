/*
 * Loads small JSON scenes holding a ZephSDKBundleBehaviour and checks what its start-up leaves
 * behind. Start-up runs inside LoadScene: it reads the settings asset, then starts analytics,
 * attribution and the social SDK, so the assets must be written before the scene is loaded. The
 * failure tests check that a bad placement or bad settings give exactly one error line and leave
 * the parts concerned off. Further tests cover scene changes, a second bundle object, and resuming
 * after a pause.
 */
#include "game/analytics/ZephSDKBundleBehaviour.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/AttributionClient.h"
#include "game/analytics/SDKBundle.h"
#include "game/analytics/ServiceAnalyticsClient.h"
#include "game/analytics/ServiceAnalyticsWrapper.h"
#include "game/analytics/SocialSdk.h"
#include "game/analytics/ZephLog.h"
#include "tests/game/analytics/AnalyticsEvents.h"
#include "tests/support/TestWorld.h"

namespace scour {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// Turns on both optional services. The token and key are easily recognised texts, so the first
// test can search the log for them.
constexpr const char* SETTINGS = R"({"enableServiceAnalytics": true, "enableAttribution": true,
    "attributionAndroidToken": "tok-123", "serviceAnalyticsAndroidGameKey": "game-key-456"})";
// The bundle object stands at the root of the scene, which start-up demands, and asks for DEBUG so
// that the level read from the scene can be checked.
constexpr const char* BUNDLE_SCENE = R"({"objects": [
    {"name": "ZephSDKBundle", "components": [{"type": "ZephSDKBundleBehaviour", "ZephLogLevel": "DEBUG"}]}]})";

// Looks through the captured entries of every level, while Has is asked about one. It can only
// vouch for what the capture recorded, so the capture must be made at Debug and before the action
// under test.
bool NoLineHas(const LogCapture& capture, const std::string& text) {
    for (const auto& e : capture.Entries())
        if (e.message.find(text) != std::string::npos) return false;
    return true;
}

TEST(ZephSDKBundleBehaviourTest, StartUpStartsAnalyticsAttributionAndTheSocialSdk) {
    test::TestWorld world;
    world.WriteAsset("SDKBundle/Settings.json", SETTINGS);
    world.WriteAsset("scenes/Boot.json", BUNDLE_SCENE);
    // Debug is needed twice: the start line is written at that level, and a leaked settings value
    // would most likely hide among the details.
    LogCapture capture(LogLevel::Debug);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
    ZephSDKBundleBehaviour* bundle = ZephSDKBundleBehaviour::Instance();
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(ZephLog::Level(), ZephLogLevel::DEBUG);
    AttributionClient* attribution = bundle->GetGameObject().GetComponent<AttributionClient>();
    ASSERT_NE(attribution, nullptr);
    EXPECT_TRUE(attribution->IsStarted());
    EXPECT_TRUE(ServiceAnalyticsWrapper::IsInitialized());
    EXPECT_TRUE(SocialSdk::IsInitialized());
    EXPECT_TRUE(capture.Has(LogLevel::Debug, "SDKBundle/ZephSDKBundle: Initializing Analytics"));
    // The whole list of Info messages is compared, so a second line at that level fails the test
    // too.
    EXPECT_EQ(capture.Messages(LogLevel::Info),
              (std::vector<std::string>{
                  "analytics: events are kept in " + ServiceAnalyticsClient::EventsFile().string() +
                  "; the attribution and social services are stand-ins that send nothing"}))
        << "one line for the player, the details at debug level";
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(NoLineHas(capture, "tok-123") && NoLineHas(capture, "game-key-456"))
        << "no settings value is logged";

    // Kept across scene loads, and the game's level start reaches the service.
    world.WriteAsset("scenes/Level_1.json", R"({"objects": []})");
    ASSERT_TRUE(engine::SceneManager::LoadScene("Level_1"));
    // Runs a full frame, so that objects whose destruction waits for the end of the frame are gone
    // before the instance is compared.
    world.Step();
    EXPECT_EQ(ZephSDKBundleBehaviour::Instance(), bundle);
    SDKBundle::OnGameStarted("1");
    EXPECT_EQ(test::EventTexts(), (std::vector<std::string>{"start 1"}));
    // The user id is not known in advance, so it is read back from the stored event and then
    // looked for in the log.
    const std::string user = test::ReadEvents()[0]["user"];
    EXPECT_TRUE(NoLineHas(capture, user)) << "the user id is not logged";
}

TEST(ZephSDKBundleBehaviourTest, ASecondBundleObjectDestroysItselfAndStartsNothingAgain) {
    test::TestWorld world;
    world.WriteAsset("SDKBundle/Settings.json", SETTINGS);
    world.WriteAsset("scenes/Boot.json", BUNDLE_SCENE);
    // The same scene content under another name, so loading it brings in a second bundle object
    // while the first one is kept.
    world.WriteAsset("scenes/Again.json", BUNDLE_SCENE);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
    ZephSDKBundleBehaviour* first = ZephSDKBundleBehaviour::Instance();
    // Started after the first load, so the start line of the first bundle is not in it and one
    // from the second would be noticed.
    LogCapture capture(LogLevel::Debug);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Again"));
    // The extra object is removed by the end of the frame; counting before this step could still
    // find two.
    world.Step();
    EXPECT_EQ(ZephSDKBundleBehaviour::Instance(), first);
    EXPECT_EQ(engine::FindObjectsOfType<ZephSDKBundleBehaviour>().size(), 1u);
    EXPECT_FALSE(capture.Has(LogLevel::Debug, "Initializing Analytics"));
    // A second start-up would have added another provider, and each level start would then be
    // recorded twice.
    EXPECT_EQ(AnalyticsManager::OnGameStartedEvent().Count(), 1u) << "one provider listens";
}

TEST(ZephSDKBundleBehaviourTest, AnObjectBelowAnotherStopsWithOneErrorLine) {
    test::TestWorld world;
    world.WriteAsset("SDKBundle/Settings.json", SETTINGS);
    // The bundle is a child of Holder and therefore not at the root level. The settings are valid,
    // so the placement is the one reason to stop.
    world.WriteAsset("scenes/Boot.json", R"({"objects": [{"name": "Holder", "children": [
        {"name": "ZephSDKBundle", "components": [{"type": "ZephSDKBundleBehaviour"}]}]}]})");
    LogCapture capture;
    ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
    const auto errors = capture.Messages(LogLevel::Error);
    // An assertion rather than an expectation, since the next line reads the first element.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("root level"), std::string::npos) << errors[0];
    // The check comes before any start work: no instance, provider, attribution client or social
    // SDK is left half started.
    EXPECT_EQ(ZephSDKBundleBehaviour::Instance(), nullptr);
    EXPECT_EQ(AnalyticsManager::GetServiceAnalyticsProvider(), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<AttributionClient>(), nullptr);
    EXPECT_FALSE(SocialSdk::IsInitialized());
}

TEST(ZephSDKBundleBehaviourTest, WithoutTheSettingsAssetStartUpStopsWithOneErrorLine) {
    test::TestWorld world;
    world.WriteAsset("scenes/Boot.json", BUNDLE_SCENE);
    LogCapture capture;
    ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
    const auto errors = capture.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("SDKBundle/ZephSDKBundle: Can't find ZephSDKBundle Settings file."),
              std::string::npos)
        << errors[0];
    // The instance is cleared too, so other code cannot mistake a stopped bundle for a running
    // one.
    EXPECT_EQ(ZephSDKBundleBehaviour::Instance(), nullptr);
    EXPECT_EQ(SDKBundle::SDKSettings(), nullptr);
    EXPECT_FALSE(ServiceAnalyticsWrapper::IsInitialized());
    SDKBundle::OnGameStarted("1");  // the game still plays
    EXPECT_TRUE(test::EventTexts().empty());
}

TEST(ZephSDKBundleBehaviourTest, ADamagedSettingsAssetIsOneErrorLineAndTheBundleStaysOff) {
    test::TestWorld world;
    // The text breaks off in the middle of the word true, so the file exists but cannot be parsed.
    world.WriteAsset("SDKBundle/Settings.json", "{\"enableServiceAnalytics\": tr");
    world.WriteAsset("scenes/Boot.json", BUNDLE_SCENE);
    LogCapture capture;
    ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
    // Asks for the settings again after the failed load. The answer is false, and the count below
    // shows that asking did not log the error a second time.
    EXPECT_FALSE(SDKBundle::IsEnableAttribution());
    const auto errors = capture.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The message names file, line and column; the column number is left open here so that the
    // test does not depend on where the parser gives up.
    EXPECT_NE(errors[0].find("Settings.json: line 1, column "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(": not valid JSON; the analytics bundle stays off"), std::string::npos) << errors[0];
    EXPECT_EQ(ZephSDKBundleBehaviour::Instance(), nullptr);
}

TEST(ZephSDKBundleBehaviourTest, AttributionWithoutATokenIsAMissingFieldErrorAndAnalyticsStillStart) {
    test::TestWorld world;
    // The token is two spaces, which counts as missing just as an absent one would.
    world.WriteAsset(
        "SDKBundle/Settings.json",
        R"({"enableServiceAnalytics": true, "enableAttribution": true, "attributionAndroidToken": "  "})");
    world.WriteAsset("scenes/Boot.json", BUNDLE_SCENE);
    LogCapture capture;
    ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
    const auto errors = capture.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no attribution token"), std::string::npos) << errors[0];
    auto* attribution = engine::FindObjectOfType<AttributionClient>();
    // The client component is still added to the scene; only its start is refused.
    ASSERT_NE(attribution, nullptr);
    EXPECT_FALSE(attribution->IsStarted());
    EXPECT_TRUE(ServiceAnalyticsWrapper::IsInitialized());
    // The summary names just the services that run: here the social one alone, where the full
    // start-up names attribution as well.
    EXPECT_TRUE(capture.Has(LogLevel::Info, "; the social service is a stand-in that sends nothing"))
        << "no attribution runs";
}

TEST(ZephSDKBundleBehaviourTest, AttributionOffAddsNoClient) {
    test::TestWorld world;
    // enableAttribution is left out, and an absent switch means off.
    world.WriteAsset("SDKBundle/Settings.json", R"({"enableServiceAnalytics": true})");
    world.WriteAsset("scenes/Boot.json", BUNDLE_SCENE);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
    // Makes sure start-up went through; otherwise the missing client below would prove nothing.
    ASSERT_NE(ZephSDKBundleBehaviour::Instance(), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<AttributionClient>(), nullptr);
}

TEST(ZephSDKBundleBehaviourTest, LeavingAPauseReportsAResumeAndPausingDoesNot) {
    test::TestWorld world;
    world.WriteAsset("SDKBundle/Settings.json", SETTINGS);
    world.WriteAsset("scenes/Boot.json", BUNDLE_SCENE);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
    int resumes = 0;
    AnalyticsManager::OnApplicationResumeEvent().Add([&] { ++resumes; });
    // The engine's callback is called directly with true for entering a pause and false for
    // leaving it; only the second may raise the event.
    ZephSDKBundleBehaviour::Instance()->OnApplicationPause(true);
    EXPECT_EQ(resumes, 0);
    ZephSDKBundleBehaviour::Instance()->OnApplicationPause(false);
    EXPECT_EQ(resumes, 1);
}

}  // namespace
}  // namespace scour
