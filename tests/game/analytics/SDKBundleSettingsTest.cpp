/*
 * Checks how the settings JSON is turned into a settings object. Parse takes the text itself plus
 * a file name for its messages, and returns a result code with optional settings. Text that is not
 * an object, or that holds a number out of range, makes the whole load fail with one error line; a
 * field of the wrong type costs just that field. The last test parses the real asset from the
 * source tree.
 */
#include "game/analytics/SDKBundleSettings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/log/Log.h"

namespace scour {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using Result = SDKBundleSettings::LoadResult;

TEST(SDKBundleSettingsTest, EveryFieldIsReadByName) {
    auto l =
        SDKBundleSettings::Parse(R"({"enableServiceAnalytics": true, "serviceAnalyticsAndroidGameKey": "g",
        "socialAppId": "s", "enableAttribution": true, "attributionIOSToken": "i",
        "attributionAndroidToken": "a", "EditorIdfa": "e"})",
                                 "Settings.json");
    // An assertion and not an expectation, since the lines below dereference the settings, which
    // are empty when the load fails.
    ASSERT_EQ(l.result, Result::Loaded);
    EXPECT_TRUE(l.settings->enableServiceAnalytics);
    EXPECT_EQ(l.settings->serviceAnalyticsAndroidGameKey, "g");
    EXPECT_EQ(l.settings->socialAppId, "s");
    EXPECT_TRUE(l.settings->enableAttribution);
    EXPECT_EQ(l.settings->attributionIOSToken, "i");
    EXPECT_EQ(l.settings->attributionAndroidToken, "a");
    EXPECT_EQ(l.settings->EditorIdfa, "e");
}

TEST(SDKBundleSettingsTest, TextThatIsNoJsonObjectIsOneErrorLineNamingTheFile) {
    // Three ways to fail: JSON cut off in the middle, valid JSON whose top level is an array, and
    // no text at all.
    for (const char* text : {"{\"enableServiceAnalytics\": tru", "[true]", ""}) {
        LogCapture capture;
        auto l = SDKBundleSettings::Parse(text, "assets/SDKBundle/Settings.json");
        EXPECT_EQ(l.result, Result::Damaged) << text;
        EXPECT_FALSE(l.settings);
        ASSERT_EQ(capture.Count(LogLevel::Error), 1u) << text;
        EXPECT_TRUE(capture.Has(LogLevel::Error, "assets/SDKBundle/Settings.json: ")) << text;
    }
}

TEST(SDKBundleSettingsTest, ANumberTooLargeIsOneErrorLineNamingItsPlace) {
    // Both numbers exceed the range of a double, about 1.8e308. The place is written as a path
    // with array indexes from zero, so /extra/1 is the second element of "extra". The valid
    // socialAppId beside it does not save the load.
    const struct {
        const char* text;
        const char* place;
    } cases[] = {
        {R"({"enableServiceAnalytics": 1e400})", "Settings.json: /enableServiceAnalytics: number out of range"},
        {R"({"socialAppId": "s", "extra": [0, -1e999]})", "Settings.json: /extra/1: number out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture capture;
        auto l = SDKBundleSettings::Parse(c.text, "Settings.json");
        EXPECT_EQ(l.result, Result::Damaged);
        EXPECT_FALSE(l.settings);
        const auto errors = capture.Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so the error line must
        // begin with the place.
        EXPECT_EQ(errors[0].rfind(c.place, 0), 0u) << errors[0];
    }
}

TEST(SDKBundleSettingsTest, AFieldOfTheWrongTypeKeepsItsDefaultWithoutShowingTheValue) {
    LogCapture capture;
    // Two fields have the wrong type and one is right. The load still succeeds: the wrong ones
    // keep false and "", and enableAttribution is read as usual.
    auto l = SDKBundleSettings::Parse(
        R"({"enableServiceAnalytics": "yes", "attributionAndroidToken": 12345678, "enableAttribution": true})",
        "Settings.json");
    ASSERT_EQ(l.result, Result::Loaded);
    EXPECT_FALSE(l.settings->enableServiceAnalytics);
    EXPECT_EQ(l.settings->attributionAndroidToken, "");
    EXPECT_TRUE(l.settings->enableAttribution);
    const auto errors = capture.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Settings.json: /enableServiceAnalytics"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Settings.json: /attributionAndroidToken"), std::string::npos) << errors[1];
    // The message names the field but must not repeat its value, because a mistyped token would
    // otherwise end up in the log.
    for (const auto& e : errors) {
        EXPECT_EQ(e.find("yes"), std::string::npos) << e;
        EXPECT_EQ(e.find("12345678"), std::string::npos) << e;
    }
}

TEST(SDKBundleSettingsTest, TheShippedAssetTurnsBothServicesOnAndKeepsTheSecretsEmpty) {
    // If the asset cannot be opened the text stays empty, Parse reports it as damaged, and the
    // assertion on the result stops the test.
    std::ifstream in(std::string(SCOUR_SOURCE_DIR) + "/assets/SDKBundle/Settings.json");
    std::stringstream ss;
    ss << in.rdbuf();
    LogCapture capture;
    auto l = SDKBundleSettings::Parse(ss.str(), "Settings.json");
    ASSERT_EQ(l.result, Result::Loaded);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(l.settings->enableServiceAnalytics);
    EXPECT_TRUE(l.settings->enableAttribution);
    EXPECT_EQ(l.settings->serviceAnalyticsAndroidSecretKey, "");
    EXPECT_EQ(l.settings->serviceAnalyticsIosSecretKey, "");
    EXPECT_NE(l.settings->attributionAndroidToken, "") << "the attribution client needs a token to start";
    // Each key is copied, so lowering its case in place leaves the settings untouched and the
    // search ignores case.
    for (std::string key : {l.settings->serviceAnalyticsAndroidGameKey,
                            l.settings->serviceAnalyticsIosGameKey, l.settings->attributionAndroidToken}) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char can hold.
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_NE(key.find("placeholder"), std::string::npos) << key << " is plainly a placeholder";
    }
}

}  // namespace
}  // namespace scour
