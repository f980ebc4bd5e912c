/*
 * Pins down the results of a set of stateless helpers: interpolation, random picks, time and
 * language text, curve and circle points, colour conversion, delayed calls and a screen ray. Many
 * tests are tables of input and expected output, with the input streamed into the failure message.
 * Tests that draw random numbers seed the shared generator first, so their outcome repeats from
 * run to run. Bad input is checked through the returned fallback and, where the helper reports it,
 * the captured error log. The ray test builds a small scene and removes it again.
 */
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/core/ToolMgr.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/runtime/FrameLoop.h"

namespace scour {
namespace {

TEST(ToolMgrTest, LerpClampsAndTruncatesTowardZero) {
    struct Case {
        int a, b;
        float t;
        int expected;
    };
    // Truncation applies to the offset from a, not to the final sum. From 10 to 0 at 0.55 the
    // offset is -5.5, cut to -5, which gives 5; cutting the sum 4.5 would give 4. Values of t
    // outside 0 to 1 behave like the nearer end, so 1.2 gives 9 and -1 gives 3.
    const Case cases[] = {
        {3, 9, 0.5f, 6},     {3, 9, 1.2f, 9},
        {3, 9, -1, 3},       {3, 9, 0, 3},
        {3, 9, 1, 9},        {0, 10, 0.99f, 9},
        {0, 10, 0.55f, 5},   {10, 0, 0.55f, 5},
        {0, -10, 0.55f, -5}, {INT_MIN, INT_MAX, 0.5f, 0},  // ends whose difference does not fit an int
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToolMgr::Lerp(c.a, c.b, c.t), c.expected) << c.a << " " << c.b << " " << c.t;

    // Both the end and the result lie beyond the range of a 32-bit int, so this fails if the wide
    // overload narrows anywhere.
    EXPECT_EQ(ToolMgr::Lerp(int64_t{0}, int64_t{10'000'000'000}, 0.5f), 5'000'000'000);
    EXPECT_EQ(ToolMgr::Lerp(int64_t{10}, int64_t{0}, 0.55f), 5);
    EXPECT_EQ(ToolMgr::Lerp(int64_t{3}, int64_t{9}, 2.0f), 9);
}

TEST(ToolMgrTest, RandomRangeUsesTheFirstTwoElementsBothIncluded) {
    engine::Random::Seed(1);
    std::set<int> seen;
    // Only 5 and 7 act as bounds; the third element, 100, must never influence the draw. 300 draws
    // over three values make it very unlikely that one is missed.
    for (int i = 0; i < 300; ++i) seen.insert(ToolMgr::RandomRange({5, 7, 100}));
    EXPECT_EQ(seen, (std::set<int>{5, 6, 7}));
    EXPECT_EQ(ToolMgr::RandomRange({4}), 4);

    engine::LogCapture capture;
    EXPECT_EQ(ToolMgr::RandomRange({}), 0);
    EXPECT_TRUE(capture.Has(engine::LogLevel::Error, "getrandom list is null"));
}

TEST(ToolMgrTest, RandomAndRemoveTakesEachElementOnce) {
    engine::Random::Seed(2);
    std::vector<std::string> list{"a", "b", "c", "d"};
    // A multiset keeps duplicates, so an element handed out twice would show. The loop ends only
    // because each call shortens the list.
    std::multiset<std::string> taken;
    while (!list.empty()) taken.insert(ToolMgr::RandomAndRemove(list));
    EXPECT_EQ(taken, (std::multiset<std::string>{"a", "b", "c", "d"}));

    engine::LogCapture capture;
    // The loop above has emptied the list, so this is the empty case: a default string and an
    // error in the log.
    EXPECT_EQ(ToolMgr::RandomAndRemove(list), "");
    EXPECT_TRUE(capture.Has(engine::LogLevel::Error, "getrandom list is null"));
}

TEST(ToolMgrTest, RandomWithWeightFollowsTheWeights) {
    engine::Random::Seed(3);
    const std::vector<std::string> ab{"A", "B"};
    // A weight of 0 excludes an element altogether. ASSERT stops at the first wrong draw instead
    // of reporting up to a hundred.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(ToolMgr::RandomWithWeight(ab, {0, 3}), "B");

    std::map<std::string, int> counts;
    for (int i = 0; i < 4000; ++i) ++counts[ToolMgr::RandomWithWeight(ab, {1, 3})];
    // Weights 1 and 3 give A a quarter of 4000 draws, so 1000. The standard deviation is about 27,
    // which makes the margin of 150 more than five deviations wide.
    EXPECT_NEAR(counts["A"], 1000, 150);
    EXPECT_NEAR(counts["B"], 3000, 150);

    EXPECT_EQ(ToolMgr::RandomWithWeight(ab, {0, 0}), "");              // nothing can be chosen
    EXPECT_EQ(ToolMgr::RandomWithWeight(std::vector<int>{9}, {}), 9);  // one element needs no weight

    engine::LogCapture capture;
    // Two elements but one weight: the mismatch is logged, and a choice is still made from the
    // weights that exist, which leaves only A.
    EXPECT_EQ(ToolMgr::RandomWithWeight(ab, {1}), "A");
    EXPECT_TRUE(capture.Has(engine::LogLevel::Error, "list and weight count is unique"));
    EXPECT_EQ(ToolMgr::RandomWithWeight(std::vector<int>{}, {}), 0);
    EXPECT_TRUE(capture.Has(engine::LogLevel::Error, "getrandom list is null"));
}

TEST(ToolMgrTest, RangeTrueOrFalseGivesBoth) {
    engine::Random::Seed(4);
    int trues = 0;
    // The bool adds 0 or 1. For 1000 even draws the standard deviation is about 16, so the margin
    // of 80 is about five deviations.
    for (int i = 0; i < 1000; ++i) trues += ToolMgr::RangeTrueOrFalse();
    EXPECT_NEAR(trues, 500, 80);
}

TEST(ToolMgrTest, TimeDescriptions) {
    struct Case {
        float seconds;
        bool containZero;
        const char* expected;
    };
    // Seconds are cut, not rounded, so 59.99 stays at 59. Minutes do not roll over into hours:
    // 3725 is 62 * 60 + 5 and reads 62:05. The dashes depend on the time before cutting: 0 without
    // containZero gives them, but 0.5 gives 00:00.
    const Case cases[] = {
        {59.99f, true, "00:59"},
        {0, false, "--:--"},
        {0, true, "00:00"},
        {600, true, "10:00"},
        {599, true, "09:59"},
        {75.9f, true, "01:15"},
        {3725, true, "62:05"},
        {9, false, "00:09"},
        {10, true, "00:10"},
        {0.5f, false, "00:00"},
        // A countdown below zero reads as no time, never "00:0-5".
        {-5, true, "00:00"},
        {-5, false, "--:--"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToolMgr::GetTimeDesc(c.seconds, c.containZero), c.expected)
            << c.seconds << " " << c.containZero;
}

TEST(ToolMgrTest, LanguageNames) {
    // The numbers are the enumerator values, cast on use. 0, 39, 40 and 42 expect the same text as
    // 10, so a language without an entry of its own still gets a readable name.
    const std::pair<int, const char*> cases[] = {
        {6, "中文"},          {9, "Nederlands"},      {10, "English"},        {14, "Français"},
        {15, "Deutsch"},      {16, "Ελληνικά"},       {21, "Italiano"},       {22, "日本語"},
        {23, "한국의"},       {28, "Português (BR)"}, {29, "Português (PT)"}, {30, "Русский"},
        {31, "Español (AL)"}, {34, "Español (ES)"},   {37, "Türk"},           {38, "Українська"},
        {39, "English"},      {0, "English"},         {40, "English"},        {42, "English"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(ToolMgr::GetLangDesc(static_cast<SystemLanguage>(value)), text) << value;
}

// Allows for float rounding in each component. The curve's last point is compared exactly instead,
// because it must be the given end itself.
void ExpectNear(const engine::Vec3& a, const engine::Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(ToolMgrTest, BezierSamplesEvenlyAndEndsExactlyAtTheEnd) {
    const engine::Vec3 start(0, 0, 0), mid(2, 4, 0), end(4, 0, 1);
    // At 0.5 the weights of a quadratic curve are 1/4, 1/2 and 1/4, so x = 0 + 1 + 1 = 2, y = 4 /
    // 2 = 2 and z = 1 / 4.
    ExpectNear(ToolMgr::GetPoint(start, mid, end, 0.5f), engine::Vec3(2, 2, 0.25f));

    // The parameter advances by 1/count: 0, 0.25, 0.5. The last slot would be 0.75 but holds the
    // end, so the final stretch is longer than the others.
    const auto four = ToolMgr::Bezier(start, mid, end, 4);
    ASSERT_EQ(four.size(), 4u);
    ExpectNear(four[0], start);
    ExpectNear(four[1], ToolMgr::GetPoint(start, mid, end, 0.25f));
    ExpectNear(four[2], ToolMgr::GetPoint(start, mid, end, 0.5f));
    EXPECT_EQ(four[3], end);

    // The count is a float, and a fraction still earns a point: 2.5 gives three. With a count of 1
    // the end replaces the start.
    EXPECT_EQ(ToolMgr::Bezier(start, mid, end, 2.5f).size(), 3u);
    EXPECT_EQ(ToolMgr::Bezier(start, mid, end, 1), std::vector<engine::Vec3>{end});
    // No points, so nothing to end with: an empty list rather than a write past the end.
    EXPECT_TRUE(ToolMgr::Bezier(start, mid, end, 0).empty());
    EXPECT_TRUE(ToolMgr::Bezier(start, mid, end, -2).empty());
}

TEST(ToolMgrTest, CirclePointsStartAboveTheCentreAndGoClockwise) {
    const auto points = ToolMgr::GetCirclePoint(engine::Vec2(1, 1), 2, 4);
    // Centre (1, 1) and radius 2 with four points means steps of 90 degrees: top (1, 3), right (3,
    // 1), bottom (1, -1), left (-1, 1).
    const std::vector<engine::Vec2> expected{{1, 3}, {3, 1}, {1, -1}, {-1, 1}};
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(points[i].y, expected[i].y, 1e-5f) << i;
    }
    EXPECT_TRUE(ToolMgr::GetCirclePoint(engine::Vec2(1, 1), 2, 0).empty());
    EXPECT_TRUE(ToolMgr::GetCirclePoint(engine::Vec2(1, 1), 2, -3).empty());
}

TEST(ToolMgrTest, HexToColorReadsHexAndNames) {
    struct Case {
        const char* text;
        engine::Color expected;
    };
    // Six digits leave alpha at 1, and eight digits take it from the last pair: 40 hex is 64, so
    // 64 / 255. Digits and names are read in either case. The colour names follow their own table:
    // DarkBlue has blue 160, whereas CSS uses 139.
    const Case cases[] = {
        {"#FF8000", {1, 128 / 255.0f, 0, 1}},
        {"#ff800040", {1, 128 / 255.0f, 0, 64 / 255.0f}},
        {"red", {1, 0, 0, 1}},
        {"DarkBlue", {0, 0, 160 / 255.0f, 1}},
        {"lightblue", {173 / 255.0f, 216 / 255.0f, 230 / 255.0f, 1}},
        {"grey", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
        {"gray", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
        {"orange", {1, 165 / 255.0f, 0, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"teal", {0, 128 / 255.0f, 128 / 255.0f, 1}},
    };
    engine::LogCapture capture;
    for (const Case& c : cases) EXPECT_EQ(ToolMgr::HexToColor(c.text), c.expected) << c.text;
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);

    // Covers a wrong digit count, a missing #, digits that are not hex, and a word that merely
    // starts with a known name. The log is cleared on each round so that exactly one message per
    // input can be demanded.
    for (const char* bad : {"#FF80", "FF8000", "#GG0000", "", "#", "reddish", "#FF8000FF00"}) {
        capture.Clear();
        EXPECT_EQ(ToolMgr::HexToColor(bad), engine::Color(0, 0, 0, 0)) << bad;
        EXPECT_EQ(capture.Messages(engine::LogLevel::Error),
                  std::vector<std::string>{std::string("Hex ") + bad + " To Color Failed!"});
    }
}

TEST(ToolMgrTest, ColorToHexWritesRedGreenBlue) {
    EXPECT_EQ(ToolMgr::ColorToHex({1, 0.5f, 0, 0.2f}), "FF8000");  // 127.5 rounds to the even 128
    // Channels are clamped to 0 to 1 before scaling, so 2 gives FF and -1 gives 00. 0.1 * 255 is
    // about 25.5 and rounds to 26, which is 1A. Alpha is not written.
    EXPECT_EQ(ToolMgr::ColorToHex({2, -1, 0.1f, 1}), "FF001A");
    EXPECT_EQ(ToolMgr::ColorToHex(ToolMgr::HexToColor("#12ABEF")), "12ABEF");
}

TEST(ToolMgrTest, DelayCallBackCallsAfterTheDelayOfGameTime) {
    int calls = 0;
    ToolMgr::DelayCallBack([&] { ++calls; }, 0.5f);
    ToolMgr::DelayCallBack(nullptr, 0.1f);  // an empty call back is skipped
    EXPECT_EQ(calls, 0);
    // Four steps make 0.4 s, short of the delay; the next three bring it to 0.7 s. Stopping well
    // clear of 0.5 on both sides keeps the test independent of float rounding and of the exact
    // frame of the call.
    for (int i = 0; i < 4; ++i) engine::FrameLoop::Step(0.1f);
    EXPECT_EQ(calls, 0);
    for (int i = 0; i < 3; ++i) engine::FrameLoop::Step(0.1f);
    EXPECT_EQ(calls, 1);
    // Another second of game time would reveal a call back that repeats.
    for (int i = 0; i < 10; ++i) engine::FrameLoop::Step(0.1f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace scour

namespace scour {
namespace {

TEST(ToolMgrRayTest, RayToPointFindsTheLayerUnderTheScreenPointWithinTheDistance) {
    engine::Screen::SetSize(720, 1280);
    // Layer names come from the game's asset data, so they must be loaded before NameToLayer and
    // RayToPoint can look up "Tool".
    engine::TagsAndLayers::Load(std::filesystem::path(SCOUR_SOURCE_DIR) /
                                "assets");  // the game's layer names
    engine::GameObject* eye = engine::GameObject::Create("NormalCa");
    auto* camera = eye->AddComponent<engine::Camera>();
    // A wall 5 ahead on the layer "Tool".
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    wall->GetTransform().SetPosition({0, 0, 5});
    wall->GetTransform().SetLocalScale({10, 10, 0.2f});
    wall->AddComponent<engine::BoxCollider>();
    wall->SetLayer(engine::TagsAndLayers::NameToLayer("Tool"));
    // The middle of the 720 by 1280 screen, so the ray runs straight along the camera's view axis
    // to the wall.
    const engine::Vec2 centre(360, 640);
    const auto hit = ToolMgr::RayToPoint(centre, 100, "Tool", *camera);
    ASSERT_TRUE(hit.has_value());
    // The wall is 0.2 thick around z = 5, so its near face is at 5 - 0.1 = 4.9. That is also why a
    // distance of 4 falls short.
    EXPECT_NEAR(hit->z, 4.9f, 1e-3f);
    EXPECT_FALSE(ToolMgr::RayToPoint(centre, 4, "Tool", *camera)) << "beyond the distance";
    EXPECT_FALSE(ToolMgr::RayToPoint(centre, 100, "Blood", *camera)) << "another layer";
    EXPECT_FALSE(ToolMgr::RayToPoint(centre, 100, "NoSuchLayer", *camera));
    // No TestWorld is used here, so the test removes its own camera and wall at once, and they
    // cannot get in the way of later rays or look-ups.
    engine::DestroyImmediate(eye);
    engine::DestroyImmediate(wall);
}

}  // namespace
}  // namespace scour
