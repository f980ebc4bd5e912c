#include "game/gameplay/ReachArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/log/Log.h"
#include "game/gameplay/LevelScript.h"

namespace scour {
namespace {

using engine::Vec2;
using engine::Vec3;

// A slanted quadrilateral like a view's floor (its east edge leans), clockwise, on a top at 0.5.
ReachArea Quad() {
    return ReachArea{0.5f, {{0, 0}, {0, 2}, {1.5f, 2}, {1, 0}}};
}

TEST(ReachAreaTest, HoldsAPieceOnItsSurfaceInsideTheOutlineOnly) {
    const ReachArea a = Quad();
    struct {
        Vec3 p;
        bool held;
    } const cases[] = {
        {{0.5f, 0.5f, 1}, true},
        {{0.5f, 0.5f + ReachArea::ABOVE - 0.01f, 1}, true},   // lying on its side, or on the mop's head
        {{0.5f, 0.5f + ReachArea::ABOVE + 0.01f, 1}, false},  // flying, or on a shelf above
        {{0.5f, 0.5f - ReachArea::BELOW - 0.01f, 1}, false},  // fallen off the top to the floor
        {{1.2f, 0.5f, 1.5f}, true},                           // inside the leaning edge
        {{1.2f, 0.5f, 0.5f}, false},                          // outside it, though inside its box
        {{-0.01f, 0.5f, 1}, false},
        {{0.5f, 0.5f, 2.01f}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(a.Holds(c.p), c.held) << c.p.x << " " << c.p.y << " " << c.p.z;
    // The same corners the other way round hold the same.
    ReachArea reversed = a;
    std::reverse(reversed.corners.begin(), reversed.corners.end());
    for (const auto& c : cases) EXPECT_EQ(reversed.Holds(c.p), c.held);
}

TEST(ReachAreaTest, TheNearestPointLiesTheInsetInsideTheNearestEdgeAtTheSurface) {
    const ReachArea a = Quad();
    struct {
        Vec3 p;
        Vec3 want;
    } const cases[] = {
        {{0.5f, 0.5f, 1}, {0.5f, 0.5f, 1}},      // inside: it stays (at the surface's height)
        {{0.5f, 0.0f, 1}, {0.5f, 0.5f, 1}},      // under the top: straight up onto it
        {{-3, 0.5f, 1}, {0.1f, 0.5f, 1}},        // west of the west edge
        {{0.5f, 0.5f, 5}, {0.5f, 0.5f, 1.9f}},   // north of the north edge
        {{-1, 0.5f, -1}, {0.1f, 0.5f, 0.1f}},    // past a corner: the inset corner
    };
    for (const auto& c : cases) {
        const Vec3 got = a.Nearest(c.p, 0.1f);
        EXPECT_NEAR(got.x, c.want.x, 1e-4f) << c.p.x << " " << c.p.z;
        EXPECT_NEAR(got.y, c.want.y, 1e-4f);
        EXPECT_NEAR(got.z, c.want.z, 1e-4f) << c.p.x << " " << c.p.z;
        EXPECT_TRUE(a.Holds(got));
    }
    // East of the leaning edge: the point on the moved edge, 0.1 from the edge itself.
    const Vec3 east = a.Nearest({3, 0.5f, 1}, 0.1f);
    const Vec2 e0(1, 0), e1(1.5f, 2);
    const Vec2 d = glm::normalize(e1 - e0);
    const Vec2 q(east.x, east.z);
    EXPECT_NEAR(std::abs((q - e0).x * d.y - (q - e0).y * d.x), 0.1f, 1e-4f);
    // An inset wider than the area: its middle.
    const Vec3 middle = ReachArea{0, {{0, 0}, {0.1f, 0}, {0.1f, 0.1f}, {0, 0.1f}}}.Nearest({5, 0, 5}, 0.2f);
    EXPECT_NEAR(middle.x, 0.05f, 1e-5f);
    EXPECT_NEAR(middle.z, 0.05f, 1e-5f);
    // Of several areas, the nearest; none, nothing.
    const std::vector<ReachArea> two = {Quad(), ReachArea{0, {{5, 0}, {6, 0}, {6, 1}, {5, 1}}}};
    EXPECT_NEAR(NearestInside(two, {7, 0, 0.5f}, 0.1f)->x, 5.9f, 1e-4f);
    EXPECT_NEAR(NearestInside(two, {-1, 0.5f, 0.5f}, 0.1f)->x, 0.1f, 1e-4f);
    EXPECT_FALSE(NearestInside({}, {0, 0, 0}, 0.1f));
}

TEST(ReachAreaTest, TheLevelScriptReadsAViewsAreasAndNamesEachBadOne) {
    struct {
        const char* areas;
        int good;
        const char* error;  // part of the one error line, or "" for none
    } const cases[] = {
        {R"([{"surface": 0, "corners": [[0, 0], [1, 0], [1, 1], [0, 1]]}])", 1, ""},
        {R"([{"surface": 0.8, "corners": [[0, 0], [1, 0], [1, 1]]}, {"surface": 0, "corners": [[2, 0], [3, 0], [3, 1]]}])",
         2, ""},
        {R"([{"surface": 0, "corners": [[0, 0], [1, 0]]}])", 0, "/rubbish/reach/Down/0/corners: an area needs at least 3"},
        {R"([{"surface": 0, "corners": [[0, 0], [2, 0], [1, 0.2], [2, 1], [0, 1]]}])", 0, "not convex at corner 2"},
        {R"([{"surface": 0, "corners": [[0, 0], [1, 0], [2, 0]]}])", 0, "enclose no area"},
        {R"([{"corners": [[0, 0], [1, 0], [1, 1]]}])", 0, "/rubbish/reach/Down/0: expected an object with a \"surface\""},
        {R"([{"surface": 0, "corners": [[0, 0], [1, "x"], [1, 1]]}])", 0, "/rubbish/reach/Down/0/corners/1: expected [x, z]"},
        {R"([{"surface": 0, "corners": [[0, 0], [1, 0], [1, 1]], "height": 2}])", 1, "/rubbish/reach/Down/0/height: unknown key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.areas);
        const nlohmann::json doc = {
            {"jobs", {{{"view", "Down"}, {"tool", "mop"}, {"hazard", "rubbish"}, {"count", 1}, {"delay", 1}}}},
            {"rubbish", {{"reach", {{"Down", nlohmann::json::parse(c.areas)}}}}}};
        engine::LogCapture log;
        const LevelScript s = LevelScript::Read(doc, "test.json");
        const std::vector<ReachArea>* areas = s.Reach(ToolView::Down);
        EXPECT_EQ(areas ? static_cast<int>(areas->size()) : 0, c.good);
        if (*c.error) {
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
            EXPECT_TRUE(log.Has(engine::LogLevel::Error, c.error));
            EXPECT_TRUE(log.Has(engine::LogLevel::Error, "test.json: ")) << "the line names the file";
        } else {
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
        }
        EXPECT_EQ(s.Reach(ToolView::Left), nullptr) << "a view without areas keeps no piece";
    }
}

TEST(ReachAreaTest, APieceIsSweptInItsOwnViewWhileThatViewsJobLastsThenInTheNext) {
    const nlohmann::json doc = {
        {"jobs",
         {{{"view", "Left"}, {"tool", "mop"}, {"hazard", "rubbish"}, {"count", 3}, {"delay", 1}},
          {{"view", "Up"}, {"tool", "kettle"}, {"hazard", "stains"}, {"count", 1}, {"delay", 1}},
          {{"view", "Down"}, {"tool", "mop"}, {"hazard", "rubbish"}, {"count", 2}, {"delay", 1}}}}};
    const LevelScript s = LevelScript::Read(doc, "test.json");
    struct {
        int emptied;
        std::optional<ToolView> view;
        int job;  // -1: none
    } const cases[] = {
        {0, std::nullopt, 0}, {2, std::nullopt, 0}, {3, std::nullopt, 2}, {4, std::nullopt, 2},
        {5, std::nullopt, -1}, {0, ToolView::Down, 2}, {2, ToolView::Left, 0}, {3, ToolView::Left, -1},
        {0, ToolView::Up, -1},
    };
    for (const auto& c : cases) {
        const Job* job = s.RubbishJobAfter(c.emptied, c.view);
        EXPECT_EQ(job ? static_cast<int>(job - s.jobs.data()) : -1, c.job) << c.emptied;
    }
}

}  // namespace
}  // namespace scour
