// Tool placement: slot names, and where each tool is put when it is taken, per slot, level and view, as
// the shipped level scripts say.
#include "game/gameplay/ToolPlacement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/ShippedLevels.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace scour {
namespace {

using Rot = Placement::Rot;
using Pos = Placement::Pos;
// Checks where a tool ends up when it is taken, in two halves. The first half looks up slots,
// views and placements: the name tests pin the string lookups, and the table tests ask a shipped
// level for a Placement through one of three wrappers and compare it row by row in
// ExpectPlacement. The second half feeds such placements to ApplyPlacement with a real Transform
// and a camera position, then checks the resulting world position and rotation. Those tests
// construct a TestWorld before they create objects. A Placement's rotation and position are
// independent parts, and either can be left unchanged.
constexpr ToolSlot KETTLE = ToolSlot::Kettle;
constexpr ToolSlot SPONGE = ToolSlot::Sponge;
constexpr ToolSlot INSEC = ToolSlot::Insecticide;
constexpr ToolSlot MOP = ToolSlot::Mop;
constexpr ToolSlot SHOVEL = ToolSlot::Shovel;

// A camera name outside the four known views, so it reads as ToolView::Other. Table rows that use
// it check what a level answers when no named view matches.
const char* const OTHER_VIEW = "MainCamera";
// The four named views plus two names that read as ToolView::Other, the empty string among them.
// Loops over this list therefore cover the named views and the fallback.
const char* const ALL_VIEWS[] = {"NormalCa", "UpCa", "LeftCa", "DownCa", "MainCamera", ""};

// One expected table row: the first three fields are the question, the last four the answer. Rows
// are filled by position in braces, so reordering the fields would break the tables.
struct Case {
    ToolSlot slot;
    int level;
    // The raw camera name as it is handed to the level, not a ToolView, so a row also exercises
    // the mapping from name to view.
    const char* view;
    Rot rot;
    // Degrees, and compared when rot is Fixed. With Default or Unchanged it is a filler, written
    // as ZERO.
    Vec3 euler;
    Pos pos;
    // Its meaning depends on pos: with Fixed it is the world position itself, with Cam an extra
    // shift on top of the camera position and the tool's own offset, and with Unchanged a filler.
    Vec3 value;
};

// Names the row in failure output; the cases run in a loop, so a failing source line alone would
// not tell which row was wrong.
std::string Describe(const Case& c) {
    return std::string(SlotName(c.slot)) + " level " + std::to_string(c.level) + " view \"" + c.view + "\"";
}

// The kinds of rotation and position must match in every row, while the numbers are compared just
// where the kind gives them a meaning.
void ExpectPlacement(const Placement& got, const Case& c) {
    SCOPED_TRACE(Describe(c));
    EXPECT_EQ(got.rot, c.rot);
    EXPECT_EQ(got.pos, c.pos);
    for (int i = 0; i < 3; ++i) {
        // The angles of a Default or Unchanged row are not looked at, so a level may return
        // whatever it likes there without failing the test.
        if (c.rot == Rot::Fixed) {
            EXPECT_NEAR(got.euler[i], c.euler[i], 1e-4f) << "euler " << i;
        }
        // Cam counts here as well as Fixed. ZERO in a Cam row is thus a real expectation, that the
        // level adds no extra shift, while ZERO beside Unchanged is skipped.
        if (c.pos != Pos::Unchanged) {
            EXPECT_NEAR(got.value[i], c.value[i], 1e-5f) << "value " << i;
        }
    }
}

constexpr Vec3 ZERO{0.0f};

// The shipped level's places (a level without a script file places nothing).
Placement AutoPlacement(ToolSlot slot, int level, const char* view) {
    // The automatic selection's answer for a tool handed to the player.
    return testing_support::ShippedLevel(level).HandedOver(slot, view);
}
Placement BarPlacement(ToolSlot slot, int level, const char* view) {
    // The answer for a tool taken from the tool bar. It can differ from AutoPlacement for the same
    // slot, level and view, which is why the two have separate tables.
    return testing_support::ShippedLevel(level).FromToolBar(slot, view);
}
Placement ShovelShowPlacement(int level, const char* view) {
    // Takes no slot, because this question concerns the shovel alone: where it goes when it is
    // shown along with the mop.
    return testing_support::ShippedLevel(level).ShovelWithMop(view);
}

TEST(ToolPlacementTest, SlotsAreFoundByTheirExactNamesOnly) {
    struct Named {
        const char* slotName;
        const char* instanceName;
        ToolSlot slot;
    };
    // The numbering has a gap: Daoju_5 belongs to no slot, so a slot can't be worked out by
    // counting from the digit.
    const Named named[] = {
        {"Daoju_1", "penhu(Clone)", ToolSlot::Kettle},
        {"Daoju_2", "Sponge(Clone)", ToolSlot::Sponge},
        {"Daoju_3", "Shachongji(Clone)", ToolSlot::Insecticide},
        {"Daoju_4", "saozhou(Clone)", ToolSlot::Mop},
        {"Daoju_6", "boji(Clone)", ToolSlot::Shovel},
    };
    // Checks both directions, name to slot and slot to name, so that the two mappings can't drift
    // apart for a slot in the list.
    for (const Named& n : named) {
        SCOPED_TRACE(n.slotName);
        EXPECT_EQ(SlotFromName(n.slotName), n.slot);
        EXPECT_EQ(SlotFromInstanceName(n.instanceName), n.slot);
        EXPECT_EQ(SlotName(n.slot), n.slotName);
        EXPECT_EQ(InstanceName(n.slot), n.instanceName);
    }
    // Near misses around the valid names: the gap, a number below the first, wrong case, a
    // trailing space, a missing digit and an extra one. "Daoju_10" guards against a prefix match
    // that would take it for "Daoju_1".
    for (const char* wrong : {"Daoju_5", "Daoju_0", "daoju_1", "Daoju_1 ", "Daoju_", "Daoju_10", "", "penhu"})
        EXPECT_EQ(SlotFromName(wrong), std::nullopt) << '"' << wrong << '"';
    // The "(Clone)" suffix is part of an instance name and must be there. "Daoju_1" is a valid
    // slot name but must find nothing here, as the two kinds of name are not interchangeable.
    for (const char* wrong : {"penhu", "Penhu(Clone)", "boji(Clone) ", "Daoju_1", ""})
        EXPECT_EQ(SlotFromInstanceName(wrong), std::nullopt) << '"' << wrong << '"';
}

TEST(ToolPlacementTest, ViewsAreTheFourCameraNamesAndEverythingElseIsOther) {
    EXPECT_EQ(ViewFromCameraName("NormalCa"), ToolView::Normal);
    EXPECT_EQ(ViewFromCameraName("UpCa"), ToolView::Up);
    EXPECT_EQ(ViewFromCameraName("LeftCa"), ToolView::Left);
    EXPECT_EQ(ViewFromCameraName("DownCa"), ToolView::Down);
    // Camera names carry no "(Clone)" suffix, unlike tool instances: "DownCa(Clone)" is Other, not
    // Down. An unknown name gives a usable view rather than an empty result, so callers need no
    // special case for it.
    for (const char* other : {"MainCamera", "Down", "downCa", "DownCa(Clone)", ""})
        EXPECT_EQ(ViewFromCameraName(other), ToolView::Other) << '"' << other << '"';
}

// Watch the kinds as closely as the numbers. The kettle on level 1 in "DownCa" is turned but stays
// where it lies, whereas in "UpCa" it is turned and moved to the camera with a shift of (0, 1, 0).
// The insecticide in "NormalCa" on level 2 has Rot::Unchanged, which keeps the turn it already
// had; Rot::Default would replace it with the tool's own default.
TEST(ToolPlacementTest, AutomaticSelectionRows) {
    // The kettle, the spray and the mop are turned in each view their jobs use so that their water, mist
    // or head runs along the finger's ray (scour check-level measures it).
    // clang-format off
    const Case cases[] = {
        // Kettle.
        {KETTLE, 3, "NormalCa", Rot::Fixed, {-120, -291, 70}, Pos::Fixed, {-15.754f, 1.33f, 12.122f}},
        {KETTLE, 3, "LeftCa", Rot::Fixed, {-25.3f, -177, -1.2f}, Pos::Fixed, {-17.899f, 0.561f, 10.356f}},
        {KETTLE, 3, "UpCa", Rot::Fixed, {-36.3f, -175.2f, -2.4f}, Pos::Fixed, {-16.8f, 1.214f, 11.154f}},
        {KETTLE, 3, "DownCa", Rot::Fixed, {-46.5f, -177.2f, -2}, Pos::Fixed, {-16.8f, 1.214f, 11.154f}},
        {KETTLE, 3, OTHER_VIEW, Rot::Default, ZERO, Pos::Cam, ZERO},
        {KETTLE, 2, "DownCa", Rot::Fixed, {-45.4f, 168.1f, 7}, Pos::Cam, {0, -0.5f, 0.1f}},
        {KETTLE, 2, "LeftCa", Rot::Fixed, {10.6f, -177.8f, 0.4f}, Pos::Cam, {0.4f, 3, 0.6f}},
        {KETTLE, 2, "UpCa", Rot::Fixed, {-30.3f, 175.3f, 2.3f}, Pos::Cam, ZERO},
        {KETTLE, 2, "NormalCa", Rot::Default, ZERO, Pos::Cam, ZERO},
        {KETTLE, 2, OTHER_VIEW, Rot::Default, ZERO, Pos::Cam, ZERO},
        {KETTLE, 1, "UpCa", Rot::Fixed, {-23, 175, 2}, Pos::Cam, {0, 1, 0}},
        {KETTLE, 1, "DownCa", Rot::Fixed, {-53.5f, 176.7f, 2.4f}, Pos::Unchanged, ZERO},
        {KETTLE, 1, "LeftCa", Rot::Fixed, {-43.1f, 169.9f, 4.6f}, Pos::Unchanged, ZERO},
        {KETTLE, 1, "NormalCa", Rot::Default, ZERO, Pos::Cam, ZERO},
        {KETTLE, 1, OTHER_VIEW, Rot::Default, ZERO, Pos::Cam, ZERO},
        // Sponge.
        {SPONGE, 3, "NormalCa", Rot::Fixed, {-5.5f, -163, 138}, Pos::Fixed, {-15.939f, 1.33f, 12.358f}},
        {SPONGE, 3, "LeftCa", Rot::Fixed, {-119.192f, -2.314f, -138.687f}, Pos::Fixed, {-18, 0.56f, 10.5f}},
        {SPONGE, 3, "UpCa", Rot::Fixed, {0, -90, 0}, Pos::Fixed, {-16.866f, 0.95f, 11.371f}},
        {SPONGE, 3, "DownCa", Rot::Fixed, {0, -90, 0}, Pos::Fixed, {-15.685f, 0.176f, 11.247f}},
        {SPONGE, 3, OTHER_VIEW, Rot::Default, ZERO, Pos::Cam, ZERO},
        {SPONGE, 2, "DownCa", Rot::Fixed, {-3.5f, 73.574f, 0}, Pos::Fixed, {-24.5f, 0.06f, -5.45f}},
        {SPONGE, 2, "LeftCa", Rot::Fixed, {-67.5f, 13.5f, -32}, Pos::Cam, {0.4f, 2, 1}},
        {SPONGE, 2, "UpCa", Rot::Fixed, {-75, 163.963f, -84}, Pos::Cam, ZERO},
        {SPONGE, 2, "NormalCa", Rot::Default, ZERO, Pos::Cam, ZERO},
        {SPONGE, 1, "UpCa", Rot::Fixed, {-0.5f, 0, 0}, Pos::Fixed, {-13.5f, 0.969f, 12.44f}},
        {SPONGE, 1, "LeftCa", Rot::Fixed, {-3.575f, 0, 0}, Pos::Fixed, {-13.914f, 0.111f, 11.188f}},
        {SPONGE, 1, "NormalCa", Rot::Fixed, {3.5f, 0, 0}, Pos::Fixed, {-12.685f, 0.096f, 11.806f}},
        {SPONGE, 1, "DownCa", Rot::Fixed, {1.5f, 0, 0}, Pos::Fixed, {-13.15f, 0.096f, 11.9f}},
        {SPONGE, 1, OTHER_VIEW, Rot::Default, ZERO, Pos::Cam, ZERO},
        // Insecticide.
        {INSEC, 3, "NormalCa", Rot::Fixed, {-120, 69, 181}, Pos::Fixed, {-16.026f, 1.33f, 12.488f}},
        {INSEC, 3, "LeftCa", Rot::Fixed, {-44, -134.9f, -10.3f}, Pos::Fixed, {-18, 1, 11}},
        {INSEC, 3, "UpCa", Rot::Fixed, {-37.5f, -87.8f, 10}, Pos::Fixed, {-16.878f, 1.189f, 11.529f}},
        {INSEC, 3, "DownCa", Rot::Fixed, {-37.5f, -87.8f, 10}, Pos::Fixed, {-16.878f, 1.189f, 11.529f}},
        {INSEC, 3, OTHER_VIEW, Rot::Default, ZERO, Pos::Cam, ZERO},
        {INSEC, 2, "DownCa", Rot::Fixed, {-48, 53, 9}, Pos::Cam, {0, -0.5f, 0.1f}},
        {INSEC, 2, "LeftCa", Rot::Fixed, {-50, 0, 0}, Pos::Cam, ZERO},
        {INSEC, 2, "UpCa", Rot::Fixed, {-46, 65.5f, 14.5f}, Pos::Cam, ZERO},
        {INSEC, 2, "NormalCa", Rot::Unchanged, ZERO, Pos::Cam, ZERO},
        {INSEC, 2, OTHER_VIEW, Rot::Unchanged, ZERO, Pos::Cam, ZERO},
        {INSEC, 1, "LeftCa", Rot::Fixed, {-41.3f, -178.2f, -3.2f}, Pos::Cam, ZERO},
        {INSEC, 1, "UpCa", Rot::Default, ZERO, Pos::Cam, ZERO},
        {INSEC, 1, OTHER_VIEW, Rot::Default, ZERO, Pos::Cam, ZERO},
        // Mop.
        {MOP, 3, "NormalCa", Rot::Fixed, {-105, -135.5f, 0}, Pos::Fixed, {-16.681f, 0.5f, 12.518f}},
        {MOP, 3, "DownCa", Rot::Fixed, {-30.9f, 177.3f, 2}, Pos::Fixed, {-15.552f, 1.333f, 11.733f}},
        {MOP, 3, "LeftCa", Rot::Default, ZERO, Pos::Cam, ZERO},
        {MOP, 3, OTHER_VIEW, Rot::Default, ZERO, Pos::Cam, ZERO},
        {MOP, 2, "NormalCa", Rot::Fixed, {-105, 70.5f, 0}, Pos::Cam, ZERO},
        {MOP, 2, "DownCa", Rot::Fixed, {-38.1f, -163.4f, -9.7f}, Pos::Cam, ZERO},
        {MOP, 2, "UpCa", Rot::Default, ZERO, Pos::Cam, ZERO},
        {MOP, 1, "DownCa", Rot::Fixed, {-41.1f, -169.7f, -7.4f}, Pos::Cam, ZERO},
        {MOP, 1, OTHER_VIEW, Rot::Default, ZERO, Pos::Cam, ZERO},
    };
    // clang-format on
    for (const Case& c : cases) ExpectPlacement(AutoPlacement(c.slot, c.level, c.view), c);
}

TEST(ToolPlacementTest, ALevelWithoutAScriptPlacesNothing) {
    // The shipped scripts cover levels 1 to 3. These numbers lie just below and just above that
    // range, below zero and far beyond it, and the queries must still return a harmless answer.
    for (int level : {0, 4, -1, 100}) {
        for (const char* view : ALL_VIEWS) {
            for (ToolSlot slot : {ToolSlot::Kettle, ToolSlot::Sponge, ToolSlot::Insecticide, ToolSlot::Mop}) {
                // Unchanged in both parts means that applying the answer leaves the tool where and
                // how it was.
                ExpectPlacement(AutoPlacement(slot, level, view),
                                {slot, level, view, Rot::Unchanged, ZERO, Pos::Unchanged, ZERO});
                ExpectPlacement(BarPlacement(slot, level, view),
                                {slot, level, view, Rot::Unchanged, ZERO, Pos::Unchanged, ZERO});
            }
            ExpectPlacement(ShovelShowPlacement(level, view),
                            {ToolSlot::Shovel, level, view, Rot::Unchanged, ZERO, Pos::Unchanged, ZERO});
        }
    }
}

TEST(ToolPlacementTest, TheShovelIsNeverPlacedByTheAutomaticSelection) {
    // Levels 1 to 3 place the other tools, so an Unchanged answer there shows that the shovel is
    // left out on purpose and not for want of a script. Its places come from the tool bar and from
    // being shown with the mop.
    for (int level : {1, 2, 3, 4})
        for (const char* view : ALL_VIEWS)
            ExpectPlacement(AutoPlacement(ToolSlot::Shovel, level, view),
                            {ToolSlot::Shovel, level, view, Rot::Unchanged, ZERO, Pos::Unchanged, ZERO});
}

// The sponge needs its own bar table because its rotation differs from the automatic one: on level
// 3 in "NormalCa" the x angle is -95.5 here and -5.5 there, at the same position. On level 1 in
// "UpCa" the position differs too, following the camera with a shift of (0, 0.7, 0) instead of
// being fixed. The shovel has a fixed rotation in each of its rows, with the position fixed or
// taken from the camera.
TEST(ToolPlacementTest, ToolBarRowsOfTheSpongeAndTheShovel) {
    // clang-format off
    const Case cases[] = {
        {SPONGE, 3, "NormalCa", Rot::Fixed, {-95.5f, -163, 138}, Pos::Fixed, {-15.939f, 1.33f, 12.358f}},
        {SPONGE, 3, "LeftCa", Rot::Fixed, {-146.5f, -140.5f, 93}, Pos::Fixed, {-18, 0.56f, 10.5f}},
        {SPONGE, 3, "UpCa", Rot::Fixed, {-93, 0, 0}, Pos::Fixed, {-16.866f, 0.95f, 11.371f}},
        {SPONGE, 3, "DownCa", Rot::Fixed, {-87.9f, 0, 0}, Pos::Fixed, {-15.685f, 0.176f, 11.247f}},
        {SPONGE, 3, OTHER_VIEW, Rot::Default, ZERO, Pos::Cam, ZERO},
        {SPONGE, 2, "DownCa", Rot::Fixed, {-93.5f, 0, 0}, Pos::Fixed, {-24.5f, 0.06f, -5.45f}},
        {SPONGE, 2, "LeftCa", Rot::Fixed, {-157.5f, 13.5f, -32}, Pos::Cam, {0.4f, 2, 1}},
        {SPONGE, 2, "UpCa", Rot::Fixed, {-165, 81, -84}, Pos::Cam, ZERO},
        {SPONGE, 2, OTHER_VIEW, Rot::Default, ZERO, Pos::Cam, ZERO},
        {SPONGE, 1, "UpCa", Rot::Default, ZERO, Pos::Cam, {0, 0.7f, 0}},
        {SPONGE, 1, "LeftCa", Rot::Fixed, {-93.575f, 0, 0}, Pos::Fixed, {-13.914f, 0.111f, 11.188f}},
        {SPONGE, 1, "NormalCa", Rot::Fixed, {-86.5f, 0, 0}, Pos::Fixed, {-12.685f, 0.096f, 11.806f}},
        {SPONGE, 1, "DownCa", Rot::Fixed, {-88.5f, 0, 0}, Pos::Fixed, {-13.15f, 0.096f, 11.9f}},
        {SPONGE, 1, OTHER_VIEW, Rot::Default, ZERO, Pos::Cam, ZERO},
        // No bar row for the sponge on other levels: it stays as it is.
        {SPONGE, 4, "DownCa", Rot::Unchanged, ZERO, Pos::Unchanged, ZERO},
        {SPONGE, 0, OTHER_VIEW, Rot::Unchanged, ZERO, Pos::Unchanged, ZERO},
        {SHOVEL, 3, "DownCa", Rot::Fixed, {-90, 0, -90}, Pos::Fixed, {-15.788f, 0.831f, 11.954f}},
        {SHOVEL, 3, "UpCa", Rot::Fixed, {-90, 0, -150}, Pos::Cam, ZERO},
        {SHOVEL, 3, OTHER_VIEW, Rot::Fixed, {-90, 0, -150}, Pos::Cam, ZERO},
        {SHOVEL, 2, "LeftCa", Rot::Fixed, {-90, 0, -5.54f}, Pos::Fixed, {-22.844f, 0.011f, -5.539f}},
        {SHOVEL, 2, "DownCa", Rot::Fixed, {-90, 0, 83.5f}, Pos::Cam, ZERO},
        {SHOVEL, 2, OTHER_VIEW, Rot::Fixed, {-90, 0, 83.5f}, Pos::Cam, ZERO},
        {SHOVEL, 1, "LeftCa", Rot::Fixed, {-90, 0, 0}, Pos::Cam, ZERO},
        {SHOVEL, 1, OTHER_VIEW, Rot::Fixed, {-90, 0, 0}, Pos::Cam, ZERO},
    };
    // clang-format on
    for (const Case& c : cases) ExpectPlacement(BarPlacement(c.slot, c.level, c.view), c);
}

TEST(ToolPlacementTest, TheToolBarPlacesTheKettleInsecticideAndMopAsTheAutomaticSelectionDoes) {
    // Two equal answers prove nothing if both are wrong, hence the single known row checked after
    // the loop. Levels 0 and 4 are included so that the agreement also holds where nothing is
    // placed.
    for (ToolSlot slot : {ToolSlot::Kettle, ToolSlot::Insecticide, ToolSlot::Mop})
        for (int level : {0, 1, 2, 3, 4})
            for (const char* view : ALL_VIEWS)
                EXPECT_EQ(BarPlacement(slot, level, view), AutoPlacement(slot, level, view))
                    << SlotName(slot) << " level " << level << " view \"" << view << '"';
    // ... which is the table's, not a pass-through of some other table's rows.
    ExpectPlacement(BarPlacement(ToolSlot::Kettle, 2, "DownCa"),
                    {ToolSlot::Kettle, 2, "DownCa", Rot::Fixed, {-45.4f, 168.1f, 7}, Pos::Cam, {0, -0.5f, 0.1f}});
}

// In the rows shared with the bar table the rotations agree and the positions may not. On level 2
// in "DownCa" the bar puts the shovel at the camera, while here it goes to (-23.58, 0, -5.57). On
// level 1 in "UpCa" it is turned but not moved.
TEST(ToolPlacementTest, TheShovelShownWithTheMop) {
    // clang-format off
    const Case cases[] = {
        {SHOVEL, 3, "DownCa", Rot::Fixed, {-90, 0, -90}, Pos::Fixed, {-15.788f, 0.831f, 11.954f}},
        {SHOVEL, 3, "NormalCa", Rot::Fixed, {-90, 0, -150}, Pos::Cam, ZERO},
        {SHOVEL, 3, OTHER_VIEW, Rot::Fixed, {-90, 0, -150}, Pos::Cam, ZERO},
        {SHOVEL, 2, "LeftCa", Rot::Fixed, {-90, 0, -5.54f}, Pos::Fixed, {-22.844f, 0.011f, -5.539f}},
        {SHOVEL, 2, "DownCa", Rot::Fixed, {-90, 0, 83.5f}, Pos::Fixed, {-23.58f, 0, -5.57f}},
        {SHOVEL, 2, OTHER_VIEW, Rot::Fixed, {-90, 0, 83.5f}, Pos::Fixed, {-23.58f, 0, -5.57f}},
        {SHOVEL, 1, "LeftCa", Rot::Fixed, {-90, 0, 0}, Pos::Fixed, {-13.56f, 0, 11.767f}},
        {SHOVEL, 1, "DownCa", Rot::Fixed, {-90, 0, 0}, Pos::Fixed, {-12.762f, 0, 12.291f}},
        {SHOVEL, 1, "UpCa", Rot::Fixed, {-90, 0, 0}, Pos::Unchanged, ZERO},
        {SHOVEL, 1, OTHER_VIEW, Rot::Fixed, {-90, 0, 0}, Pos::Unchanged, ZERO},
    };
    // clang-format on
    for (const Case& c : cases) ExpectPlacement(ShovelShowPlacement(c.level, c.view), c);
}

// The same rotation (q and -q are the same rotation).
void ExpectSameRotation(const Quat& got, const Vec3& eulerDegrees) {
    // The dot product of two unit quaternions is the cosine of half the angle between them, and
    // fabs folds q and -q together. Comparing angles directly would fail for equal turns written
    // differently. The tolerance of 1e-5 lets through a difference of about half a degree.
    const float d = std::fabs(glm::dot(got, EulerToQuat(eulerDegrees)));
    EXPECT_NEAR(d, 1.0f, 1e-5f) << "euler (" << eulerDegrees.x << ", " << eulerDegrees.y << ", "
                                << eulerDegrees.z << ")";
}

// Looser than the table check, since these are sums. One test has its camera at 100, where
// neighbouring floats are already about 7.6e-6 apart.
void ExpectNear(const Vec3& got, const Vec3& want) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-4f) << "coordinate " << i;
}

// Gives the tool a known starting pose, so that a part which should stay unchanged can be told
// from one that was set. The Transform belongs to the created object, so the reference must not
// outlive it.
Transform& MakeTool(const std::string& name, Vec3 pos, Vec3 euler) {
    Transform& tf = GameObject::Create(name)->GetTransform();
    tf.SetPosition(pos);
    tf.SetEulerAngles(euler);
    return tf;
}

TEST(ToolPlacementTest, TheKettleOnLevel2sLowerViewGoesBelowTheCameraWithItsOwnRotation) {
    test::TestWorld world;
    Transform& kettle = MakeTool("penhu(Clone)", Vec3(5, 5, 5), Vec3(10, 20, 30));
    const Vec3 camera(-24.0f, 3.0f, -8.0f);
    // Three terms add up: the camera, the kettle's own offset (-0.59, -1.21, 2.4) and the row's
    // shift (0, -0.5, 0.1). Together the last two give (-0.59, -1.71, 2.5), so the kettle lands at
    // (-24.59, 1.29, -5.5).
    ApplyPlacement(AutoPlacement(ToolSlot::Kettle, 2, "DownCa"), ToolSlot::Kettle, kettle, camera);
    ExpectNear(kettle.Position(), camera + Vec3(-0.59f, -1.71f, 2.5f));
    ExpectSameRotation(kettle.Rotation(), Vec3(-45.4f, 168.1f, 7));
}

TEST(ToolPlacementTest, TheInsecticideOnLevel1sLeftViewGoesToTheCameraWithTheViewsTurn) {
    test::TestWorld world;
    Transform& spray = MakeTool("Shachongji(Clone)", Vec3(0), Vec3(0));
    const Vec3 camera(-14.0f, 1.5f, 9.0f);
    // This row has no extra shift, so just the insecticide's own offset is added to the camera,
    // giving (-13.998, 0.672, 10.646).
    ApplyPlacement(AutoPlacement(ToolSlot::Insecticide, 1, "LeftCa"), ToolSlot::Insecticide, spray, camera);
    ExpectNear(spray.Position(), camera + Vec3(0.002f, -0.828f, 1.646f));
    ExpectSameRotation(spray.Rotation(), Vec3(-41.3f, -178.2f, -3.2f));
}

TEST(ToolPlacementTest, AFixedPositionIgnoresTheCameraAndUnchangedPartsStayAsTheyWere) {
    test::TestWorld world;
    // Far from the places used below, so a camera position that leaked into a fixed or unchanged
    // position would be obvious.
    const Vec3 camera(100, 100, 100);
    // Fixed rotation, position unchanged.
    Transform& kettle = MakeTool("penhu(Clone)", Vec3(1, 2, 3), Vec3(0, 45, 0));
    ApplyPlacement(AutoPlacement(ToolSlot::Kettle, 1, "DownCa"), ToolSlot::Kettle, kettle, camera);
    ExpectNear(kettle.Position(), Vec3(1, 2, 3));
    ExpectSameRotation(kettle.Rotation(), Vec3(-53.5f, 176.7f, 2.4f));
    // Fixed both.
    Transform& sponge = MakeTool("Sponge(Clone)", Vec3(1, 2, 3), Vec3(0, 45, 0));
    ApplyPlacement(BarPlacement(ToolSlot::Sponge, 2, "DownCa"), ToolSlot::Sponge, sponge, camera);
    ExpectNear(sponge.Position(), Vec3(-24.5f, 0.06f, -5.45f));
    ExpectSameRotation(sponge.Rotation(), Vec3(-93.5f, 0, 0));
    // Rotation unchanged, position at the camera.
    Transform& spray = MakeTool("Shachongji(Clone)", Vec3(1, 2, 3), Vec3(0, 45, 0));
    // The reverse of the kettle's case above: the position moves to the camera and the starting
    // turn of 45 degrees about y survives.
    ApplyPlacement(AutoPlacement(ToolSlot::Insecticide, 2, "NormalCa"), ToolSlot::Insecticide, spray, camera);
    ExpectNear(spray.Position(), camera + Vec3(0.002f, -0.828f, 1.646f));
    ExpectSameRotation(spray.Rotation(), Vec3(0, 45, 0));
    // The default rotation where it lies.
    Transform& shovel = MakeTool("boji(Clone)", Vec3(1, 2, 3), Vec3(0, 45, 0));
    // Relies on a default-constructed Placement leaving the position unchanged, as the check on
    // the shovel's position confirms.
    Placement turnOnly;
    turnOnly.rot = Rot::Default;
    ApplyPlacement(turnOnly, ToolSlot::Shovel, shovel, camera);
    ExpectNear(shovel.Position(), Vec3(1, 2, 3));
    ExpectSameRotation(shovel.Rotation(), Vec3(-90, 0, -32));
}

TEST(ToolPlacementTest, EachToolIsPlacedAtTheCameraByItsOwnOffset) {
    test::TestWorld world;
    struct Offset {
        ToolSlot slot;
        Vec3 offset;
        Vec3 defaultRotation;
    };
    // ApplyPlacement takes both the camera offset and the default rotation from the slot it is
    // given. A new tool needs a row here with its own pair.
    const Offset offsets[] = {
        {KETTLE, {-0.59f, -1.21f, 2.4f}, {-120, -170, 70}},   {SPONGE, {-0.264f, -1.3f, 2.05f}, {-21, 0, 0}},
        {INSEC, {0.002f, -0.828f, 1.646f}, {-44, 7, -10.3f}}, {MOP, {0.223f, -1.752f, 1.745f}, {-105, 0, 0}},
        {SHOVEL, {0.547f, -1.122f, 2.474f}, {-90, 0, -32}},
    };
    const Vec3 camera(-3, 4, -5);
    // Three different components with mixed signs, so that a dropped, swapped or negated axis
    // shows up.
    const Vec3 extra(0.25f, -0.5f, 1);
    for (const Offset& o : offsets) {
        SCOPED_TRACE(std::string(SlotName(o.slot)));
        Transform& tool = MakeTool(std::string(InstanceName(o.slot)), Vec3(0), Vec3(0));
        Placement p;
        p.rot = Rot::Default;
        p.pos = Pos::Cam;
        p.value = extra;
        ApplyPlacement(p, o.slot, tool, camera);
        // For the kettle: (-3, 4, -5) + (-0.59, -1.21, 2.4) + (0.25, -0.5, 1) = (-3.34, 2.29,
        // -1.6). The sum is along world axes; ApplyPlacement receives the camera's position but
        // not its rotation.
        ExpectNear(tool.Position(), camera + o.offset + extra);
        ExpectSameRotation(tool.Rotation(), o.defaultRotation);
    }
}

}  // namespace
}  // namespace scour
