// Tool following: where the tool in the hand goes for the point under the pointer, per tool, level and
// view, inside the bounds of the three rooms as the shipped level scripts give them; and the bounds'
// own language.
#include "game/gameplay/ToolFollow.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/log/Log.h"
#include "tests/support/ShippedLevels.h"

using namespace engine;

namespace scour {
namespace {

const char* const MOP = "saozhou(Clone)";
const char* const SHOVEL = "boji(Clone)";
const char* const KETTLE = "penhu(Clone)";
const char* const SPONGE = "Sponge(Clone)";
const char* const INSEC = "Shachongji(Clone)";
const char* const OTHER_VIEW = "MainCamera";

struct Case {
    const char* tool;
    int level;
    const char* view;
    Vec3 target;
    Vec3 toolPos;
    bool move;
    Vec3 want;  // where the tool goes when it moves
    std::optional<Vec3> turn = std::nullopt;
};

// The shipped level's rule for the tool (by its instance name) in the view.
FollowResult Follow(const char* tool, int level, const char* view, Vec3 target, Vec3 toolPos) {
    const std::optional<ToolSlot> slot = SlotFromInstanceName(tool);
    const LevelScript& script = testing_support::ShippedLevel(level);
    return FollowRule(slot ? script.Follow(*slot, view) : nullptr, target, toolPos);
}

void ExpectNear(const Vec3& got, const Vec3& want, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << what << " coordinate " << i;
}

void Check(const Case& c) {
    SCOPED_TRACE(std::string(c.tool) + " level " + std::to_string(c.level) + " view \"" + c.view +
                 "\" target (" + std::to_string(c.target.x) + ", " + std::to_string(c.target.y) + ", " +
                 std::to_string(c.target.z) + ") tool y " + std::to_string(c.toolPos.y));
    ASSERT_TRUE(c.move);
    const FollowResult r = Follow(c.tool, c.level, c.view, c.target, c.toolPos);
    ExpectNear(r.position, c.want, "position");
    ASSERT_EQ(r.turnToward.has_value(), c.turn.has_value());
    if (c.turn) ExpectNear(*r.turnToward, *c.turn, "turn");
}

constexpr Vec3 ANYWHERE{-13.0f, 0.5f, 12.0f};

TEST(ToolFollowTest, Mop) {
    // clang-format off
    const Case cases[] = {
        // Level 1: on the floor at 0.5; past z = 12.683 only through the corridors.
        {MOP, 1, "DownCa", {-13.5f, 2, 12}, {-13, 0.5f, 12}, true, {-13.5f, 0.5f, 12}},
        {MOP, 1, "UpCa", {-13.5f, 2, 12.683f}, {-13, 0.5f, 12}, true, {-13.5f, 0.5f, 12.683f}},
        {MOP, 1, "LeftCa", {-13.5f, 2, 13}, {-13.2f, 0.5f, 12.6f}, true, {-13.2f, 0.5f, 13}},
        {MOP, 1, OTHER_VIEW, {-12, 2, 13}, {-13.2f, 0.5f, 12.6f}, true, {-12, 0.5f, 13}},
        {MOP, 1, "NormalCa", {-12.932f, 2, 13}, {-13.2f, 0.5f, 12.6f}, true, {-13.2f, 0.5f, 13}},
        {MOP, 1, "NormalCa", {-14.3f, 2, 13.2f}, {-14, 0.5f, 12.6f}, true, {-14.3f, 0.5f, 13.2f}},
        {MOP, 1, "NormalCa", {-14.572f, 2, 13.2f}, {-14, 0.5f, 12.6f}, true, {-14, 0.5f, 13.2f}},
        {MOP, 1, "NormalCa", {-14.173f, 2, 13.2f}, {-14, 0.5f, 12.6f}, true, {-14, 0.5f, 13.2f}},
        {MOP, 1, "NormalCa", {-12, 2, 14}, {-12.5f, 0.5f, 13}, true, {-12, 0.5f, 13.635f}},
        {MOP, 1, "NormalCa", {-13.5f, 2, 14}, {-13.2f, 0.5f, 13}, true, {-13.2f, 0.5f, 13.635f}},
        {MOP, 1, "NormalCa", {-14.4f, 2, 13.635f}, {-14.3f, 0.5f, 13}, true, {-14.4f, 0.5f, 13.635f}},
        // Level 2: the room's corner at x = -21.367, z = -4.884.
        {MOP, 2, "DownCa", {-20, 3, -3}, ANYWHERE, true, {-21.367f, 0.5f, -4.884f}},
        {MOP, 2, OTHER_VIEW, {-22, -1, -6}, ANYWHERE, true, {-22, 0.5f, -6}},
        // Level 3, lower view: keeps its height.
        {MOP, 3, "DownCa", {-17, 2, 11}, {-16, 1.333f, 11}, true, {-17, 1.333f, 11}},
        // Level 3, other views: the first matching case.
        {MOP, 3, "NormalCa", {-21, 2, 9}, ANYWHERE, true, {-20.553f, 0.5f, 10}},
        {MOP, 3, "NormalCa", {-21, 2, 10}, ANYWHERE, true, {-20.553f, 0.5f, 10}},
        {MOP, 3, "UpCa", {-21, 2, 11.2f}, ANYWHERE, true, {-20.553f, 0.5f, 11.2f}},
        {MOP, 3, "LeftCa", {-18, 2, 9}, ANYWHERE, true, {-18, 0.5f, 10}},
        {MOP, 3, OTHER_VIEW, {-16, 2, 11.2f}, ANYWHERE, true, {-16, 0.5f, 11.2f}},
        {MOP, 3, "NormalCa", {-20, 2, 11.2f}, ANYWHERE, true, {-20, 0.5f, 11.2f}},
        {MOP, 3, "NormalCa", {-18, 2, 11.2f}, ANYWHERE, true, {-18, 0.5f, 10.865f}},
        {MOP, 3, "NormalCa", {-20.553f, 2, 11.2f}, ANYWHERE, true, {-20.553f, 0.5f, 10.865f}},
        {MOP, 3, "NormalCa", {-18, 2, 12}, ANYWHERE, true, {-18, 0.5f, 12.214f}},
        {MOP, 3, "NormalCa", {-18, 2, 11.55f}, ANYWHERE, true, {-18, 0.5f, 11.55f}},
        {MOP, 3, "NormalCa", {-18, 2, 13}, ANYWHERE, true, {-18, 0.5f, 13}},
    };
    // clang-format on
    for (const Case& c : cases) Check(c);
}

TEST(ToolFollowTest, Shovel) {
    // clang-format off
    const Case cases[] = {
        {SHOVEL, 1, "DownCa", {-13.5f, 1, 12}, ANYWHERE, true, {-13.5f, 0, 12}},
        {SHOVEL, 1, "DownCa", {-13.5f, 1, 13}, {-13.1f, 0, 12.5f}, true, {-13.1f, 0, 13}},
        {SHOVEL, 1, OTHER_VIEW, {-12, 1, 14}, {-13.1f, 0, 12.5f}, true, {-12, 0, 13.635f}},
        {SHOVEL, 2, "LeftCa", {-20, 1, -4}, ANYWHERE, true, {-21.1248f, 0, -4.75f}},
        {SHOVEL, 2, "DownCa", {-20, 1, -4}, ANYWHERE, true, {-21.1248f, 0, -4.884f}},
        {SHOVEL, 2, OTHER_VIEW, {-20, 1, -4.8f}, ANYWHERE, true, {-21.1248f, 0, -4.884f}},
        {SHOVEL, 2, "LeftCa", {-20, 1, -4.8f}, ANYWHERE, true, {-21.1248f, 0, -4.8f}},
        {SHOVEL, 2, "UpCa", {-23, 1, -6}, ANYWHERE, true, {-23, 0, -6}},
        // Level 3's lower view: on the ledge once above 0.5, else on the floor.
        {SHOVEL, 3, "DownCa", {-16, 0.3f, 12}, {-16, 0.6f, 12}, true, {-16, 0.831f, 12}},
        {SHOVEL, 3, "DownCa", {-16, 0.3f, 12}, {-16, 0.831f, 12}, true, {-16, 0.831f, 12}},
        {SHOVEL, 3, "DownCa", {-16, 0.9f, 12}, {-16, 0.5f, 12}, true, {-16, 0, 12}},
        {SHOVEL, 3, "DownCa", {-16, 0.9f, 12}, {-16, 0, 12}, true, {-16, 0, 12}},
        {SHOVEL, 3, "NormalCa", {-16, 0.9f, 12}, {-16, 0.831f, 12}, true, {-16, 0, 12}},
        {SHOVEL, 3, OTHER_VIEW, {-16, -0.9f, 12}, ANYWHERE, true, {-16, 0, 12}},
    };
    // clang-format on
    for (const Case& c : cases) Check(c);
}

TEST(ToolFollowTest, Kettle) {
    // clang-format off
    const Case cases[] = {
        {KETTLE, 1, "UpCa", {-13, 1.5f, 13.5f}, ANYWHERE, true, {-13, 1.5f, 12.808f}},
        {KETTLE, 1, OTHER_VIEW, {-13, -1.5f, 12.5f}, ANYWHERE, true, {-13, -1.5f, 12.5f}},
        {KETTLE, 2, "DownCa", {-22, 1, 13}, ANYWHERE, true, {-22, 1, 12.808f}},
        {KETTLE, 2, "LeftCa", {-22, 1, -5}, ANYWHERE, true, {-22, 1, -5}},
        {KETTLE, 3, "NormalCa", {-16, 1, 14}, ANYWHERE, true, {-16, 1, 14}},
    };
    // clang-format on
    for (const Case& c : cases) Check(c);
}

TEST(ToolFollowTest, Sponge) {
    // clang-format off
    const Case cases[] = {
        {SPONGE, 1, "LeftCa", {-13.9f, 0.5f, 12.6f}, ANYWHERE, true, {-13.9f, 0.111f, 12.4f}},
        {SPONGE, 1, "LeftCa", {-13.9f, 0.5f, 11}, ANYWHERE, true, {-13.9f, 0.111f, 11}},
        {SPONGE, 1, "NormalCa", {-12.7f, 0.5f, 12.6f}, ANYWHERE, true, {-12.7f, 0.096f, 12.6f}},
        {SPONGE, 1, "DownCa", {-13.1f, -0.2f, 11.9f}, ANYWHERE, true, {-13.1f, 0.096f, 11.9f}},
        {SPONGE, 1, OTHER_VIEW, {-13.1f, -0.2f, 14}, ANYWHERE, true, {-13.1f, -0.2f, 14}},
        {SPONGE, 2, "DownCa", {-24, 0.5f, -4}, ANYWHERE, true, {-24, 0.06f, -4.712f}},
        {SPONGE, 2, "DownCa", {-24, 0.5f, -6}, ANYWHERE, true, {-24, 0.06f, -6}},
        {SPONGE, 2, "LeftCa", {-24, 0.1f, -5}, ANYWHERE, true, {-24, 0.15f, -4.95f}},
        {SPONGE, 2, "LeftCa", {-24, 0.4f, -4.7f}, ANYWHERE, true, {-24, 0.4f, -4.712f}},
        {SPONGE, 2, "UpCa", {-24, 0.1f, -3}, ANYWHERE, true, {-24, 0.1f, -3}},
        {SPONGE, 3, "UpCa", {-16.8f, 2, 11.3f}, ANYWHERE, true, {-16.8f, 0.95f, 11.3f}},
        {SPONGE, 3, "DownCa", {-15.6f, 2, 11.3f}, ANYWHERE, true, {-15.6f, 0.176f, 11.3f}},
        {SPONGE, 3, "LeftCa", {-18, 2, 10}, ANYWHERE, true, {-18, 2, 10}},
    };
    // clang-format on
    for (const Case& c : cases) Check(c);
}

TEST(ToolFollowTest, SpongeOnLevel1sUpperViewClimbsTheWallOntoTheLedge) {
    const Vec3 flat(0, 0, 0);
    const Vec3 upright(-90, 0, 0);
    // clang-format off
    const Case cases[] = {
        // On the ledge (above 1.763): in front of the wall it goes back onto the wall, else stays on the
        // ledge up to its far edge.
        {SPONGE, 1, "UpCa", {-13, 1.9f, 13}, {-13, 1.764f, 13.3f}, true, {-13, 1.9f, 13.23f}, flat},
        {SPONGE, 1, "UpCa", {-13, 1.9f, 13.231f}, {-13, 1.764f, 13.3f}, true, {-13, 1.764f, 13.231f}, flat},
        {SPONGE, 1, "UpCa", {-13, 2.5f, 14}, {-13, 1.764f, 13.3f}, true, {-13, 1.764f, 13.6273f}, flat},
        // On the floor (below 0.97): in front of the wall it stays on the floor, else goes onto the wall.
        {SPONGE, 1, "UpCa", {-13, 0.5f, 13}, {-13, 0.969f, 12.44f}, true, {-13, 0.969f, 13}, flat},
        {SPONGE, 1, "UpCa", {-13, 1.2f, 13.229f}, {-13, 0.969f, 12.44f}, true, {-13, 1.2f, 13.23f}, flat},
        // On the wall: upright, held against it.
        {SPONGE, 1, "UpCa", {-13, 1.4f, 12}, {-13, 1.2f, 13.23f}, true, {-13, 1.4f, 13.23f}, upright},
        {SPONGE, 1, "UpCa", {-13, 1.4f, 14}, {-13, 0.97f, 13.23f}, true, {-13, 1.4f, 13.23f}, upright},
        {SPONGE, 1, "UpCa", {-13, 1.4f, 14}, {-13, 1.763f, 13.23f}, true, {-13, 1.4f, 13.23f}, upright},
    };
    // clang-format on
    for (const Case& c : cases) Check(c);
}

TEST(ToolFollowTest, TheInsecticideStaysAboveTheFloorOnEveryLevel) {
    for (int level : {1, 2, 3}) {
        for (const char* view : {"DownCa", "UpCa", OTHER_VIEW}) {
            Check({INSEC, level, view, {-13, -0.5f, 12}, ANYWHERE, true, {-13, 0, 12}});
            Check({INSEC, level, view, {-30, 1.5f, 40}, ANYWHERE, true, {-30, 1.5f, 40}});
        }
    }
}

TEST(ToolFollowTest, WithoutBoundsAToolGoesToThePointer) {
    const FollowResult r = FollowRule(nullptr, Vec3(5, -3, 20), ANYWHERE);
    ExpectNear(r.position, Vec3(5, -3, 20), "position");
    EXPECT_FALSE(r.turnToward);
}

// Bounds written as a level file writes them.
FollowSteps StepsOf(const char* json) {
    const nlohmann::json doc = {{"jobs", {{{"view", "Up"}, {"tool", "mop"}, {"hazard", "rubbish"},
                                           {"count", 1}, {"delay", 1}}}},
                                {"follow", {{"mop", {{"other", nlohmann::json::parse(json)}}}}}};
    engine::LogCapture log;
    const LevelScript s = LevelScript::Read(doc, "test.json");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << json;
    const FollowSteps* steps = s.Follow(ToolSlot::Mop, "UpCa");
    return steps ? *steps : FollowSteps{};
}

TEST(ToolFollowTest, StepsApplyInOrderAndOnlyTheFirstHoldingCaseOfAGroup) {
    struct {
        const char* steps;
        Vec3 target, tool, want;
        std::optional<Vec3> turn = std::nullopt;
    } const cases[] = {
        {R"(["y = 2", "x <= 1", "z >= 3", "z += 0.5"])", {4, 0, 1}, {0, 0, 0}, {1, 2, 3.5f}},
        {R"(["x = tool.z", "y = tool.x"])", {4, 4, 4}, {7, 8, 9}, {9, 7, 4}},
        // The second case holds as well, but only the first one that holds applies.
        {R"([{"first": [{"if": ["x > 1"], "then": ["y = 1"]}, {"if": ["x > 0"], "then": ["y = 2"]}]}])",
         {2, 0, 0}, {0, 0, 0}, {2, 1, 0}},
        {R"([{"first": [{"if": ["x > 1"], "then": ["y = 1"]}, {"then": ["y = 2"]}]}])", {1, 0, 0}, {0, 0, 0},
         {1, 2, 0}},
        // All conditions of a case must hold; a case without actions stops the group.
        {R"([{"first": [{"if": ["x >= 1", "tool.y < 1"]}, {"then": ["z = 5"]}]}])", {1, 0, 0}, {0, 0.5f, 0},
         {1, 0, 0}},
        {R"([{"first": [{"if": ["x >= 1", "tool.y < 1"]}, {"then": ["z = 5"]}]}])", {1, 0, 0}, {0, 1, 0},
         {1, 0, 5}},
        {R"([{"first": [{"if": ["x <= 1"], "turn": [-90, 0, 0], "then": ["y = 1"]}]}])", {1, 0, 0}, {0, 0, 0},
         {1, 1, 0}, Vec3(-90, 0, 0)},
        {R"([{"first": [{"if": ["x < 1"], "turn": [-90, 0, 0]}]}])", {1, 0, 0}, {0, 0, 0}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        const FollowSteps steps = StepsOf(c.steps);
        const FollowResult r = FollowRule(&steps, c.target, c.tool);
        ExpectNear(r.position, c.want, "position");
        ASSERT_EQ(r.turnToward.has_value(), c.turn.has_value());
        if (c.turn) ExpectNear(*r.turnToward, *c.turn, "turn");
    }
}

TEST(ToolFollowTest, ABoundThatIsNoBoundIsRefusedWithWhatIsWrong) {
    std::string error;
    for (const char* text : {"", "y", "y = ", "w = 1", "y = x", "y == 1", "y = 1 2", "tool.y = 1", "y = 1e",
                             "y *= 2", "y = tool.w"}) {
        error.clear();
        EXPECT_FALSE(ParseFollowAction(text, error)) << '"' << text << '"';
        EXPECT_FALSE(error.empty()) << '"' << text << '"';
    }
    for (const char* text : {"z > ", "z = 1", "q > 1", "z > tool.x", "z < 1 2"}) {
        error.clear();
        EXPECT_FALSE(ParseFollowCondition(text, error)) << '"' << text << '"';
        EXPECT_FALSE(error.empty()) << '"' << text << '"';
    }
    EXPECT_TRUE(ParseFollowAction("  y   =   -0.5 ", error));
    EXPECT_TRUE(ParseFollowCondition("tool.z <= 13.5", error));
}

// Drags the tool along the pointer path from `from` to `to`, frame by frame as the controller does.
struct Drag {
    Vec3 toolPos;
    float xWhenPassing = 0;  // the tool's x in the last frame before z passed 12.683
};

Drag DragMop(Vec3 from, Vec3 to) {
    Drag d{from};
    const int frames = 80;
    for (int i = 0; i <= frames; ++i) {
        const Vec3 target = from + (to - from) * (float(i) / frames);
        const FollowResult r = Follow(MOP, 1, "DownCa", target, d.toolPos);
        d.toolPos = r.position;
        if (target.z <= 12.683f) d.xWhenPassing = d.toolPos.x;
        EXPECT_LE(d.toolPos.z, 13.635f);
    }
    return d;
}

TEST(ToolFollowTest, OnLevel1TheMopReachesTheFarWallOnlyThroughACorridor) {
    // Toward the far wall at x = -13.5: x stops where it was when z passed 12.683, z at the wall.
    const Drag blocked = DragMop(Vec3(-13.0f, 0.5f, 12.0f), Vec3(-13.5f, 0.5f, 14.0f));
    EXPECT_GT(blocked.xWhenPassing, -13.5f);
    EXPECT_FLOAT_EQ(blocked.toolPos.x, blocked.xWhenPassing);
    EXPECT_FLOAT_EQ(blocked.toolPos.z, 13.635f);
    EXPECT_FLOAT_EQ(blocked.toolPos.y, 0.5f);
    // At x = -12.0, inside the corridor: free up to the wall.
    const Drag open = DragMop(Vec3(-12.0f, 0.5f, 12.0f), Vec3(-12.0f, 0.5f, 14.0f));
    EXPECT_FLOAT_EQ(open.toolPos.x, -12.0f);
    EXPECT_FLOAT_EQ(open.toolPos.z, 13.635f);
}

}  // namespace
}  // namespace scour
