// UI rectangles: anchors, pivot, size and position against the screen, at more than one screen size,
// and how the canvas's reference resolution scales them.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// The cast is unchecked, so the object must have been made with GameObject::Create<RectTransform>.
// Where the type itself is in question, the tests use dynamic_cast instead.
RectTransform& Rect(GameObject& go) {
    return static_cast<RectTransform&>(go.GetTransform());
}

// Sets all five layout values, so the rectangles expected of these elements lean on no default.
// With equal anchors sizeDelta is the size itself; with anchors apart it is added to the span
// between them, so -20 makes a 200-unit span 180.
GameObject* Element(const char* name, GameObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                    Vec2 sizeDelta, Vec2 position) {
    GameObject* go = GameObject::Create<RectTransform>(name);
    go->GetTransform().SetParent(&parent.GetTransform(), false);
    RectTransform& r = Rect(*go);
    r.SetAnchorMin(anchorMin);
    r.SetAnchorMax(anchorMax);
    r.SetPivot(pivot);
    r.SetSizeDelta(sizeDelta);
    r.SetAnchoredPosition(position);
    return go;
}

// Edges are in screen pixels with y growing upwards, so min is the lower-left corner. EXPECT
// rather than ASSERT reports every edge that is off, and the text in what tells which rectangle
// failed, since the reported line is in this helper.
void ExpectRect(const UiRect& r, Vec2 min, Vec2 max, const std::string& what) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(r.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(r.max.x, max.x, 1e-3f) << what;
    EXPECT_NEAR(r.max.y, max.y, 1e-3f) << what;
}

// The numbers must agree with each other: width = 720 * scale and height = unitsHigh * scale, as
// in 1080 = 720 * 1.5 and 1920 = 1280 * 1.5.
struct ScreenCase {
    int width, height;
    float scale;      // pixels per canvas unit (the width matches 720)
    float unitsHigh;  // the canvas's height in its own units
};

class Layout : public ::testing::TestWithParam<ScreenCase> {};

// Expected edges are worked out in canvas units and then multiplied by s, so one set of numbers
// serves every screen. Heights go through h because only the width is fixed, at 720 units.
TEST_P(Layout, AnchorsPivotAndSizePlaceRectanglesOnTheScreen) {
    const ScreenCase sc = GetParam();
    // The screen size is global and outlives a test, so each test that measures rectangles sets
    // its own first.
    Screen::SetSize(sc.width, sc.height);
    GameObject* root = GameObject::Create<RectTransform>("Canvas");
    root->AddComponent<Canvas>();
    const float s = sc.scale, h = sc.unitsHigh;

    ExpectRect(Rect(*root).ScreenRect(), {0, 0}, {float(sc.width), float(sc.height)},
               "the canvas fills the screen");
    EXPECT_NEAR(Rect(*root).Rect().Width(), 720.0f, 1e-3f) << "a top canvas is 720 units wide";

    // A 200x100 button pinned to the centre, raised by 100 units.
    GameObject* button =
        Element("Button", *root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 100});
    // The anchor is (360, h/2) and the raise puts the centre at h/2 + 100. Half of 200x100 to each
    // side gives 260..460 across and h/2 + 50 to h/2 + 150 up.
    ExpectRect(Rect(*button).ScreenRect(), {260 * s, (h / 2 + 50) * s}, {460 * s, (h / 2 + 150) * s},
               "centred");

    // A bar along the top edge: stretched across, 120 units tall, hanging from its top.
    GameObject* bar = Element("Bar", *root, {0, 1}, {1, 1}, {0.5f, 1}, {0, 120}, {0, 0});
    // The width is the 720 units between the anchors plus a delta of 0. The pivot's y of 1 puts
    // the top edge on the anchor, so the 120 units run down from h.
    ExpectRect(Rect(*bar).ScreenRect(), {0, (h - 120) * s}, {720 * s, h * s}, "top bar");

    // A corner badge at the lower left, its own lower-left corner at (20, 30).
    GameObject* badge = Element("Badge", *root, {0, 0}, {0, 0}, {0, 0}, {50, 50}, {20, 30});
    ExpectRect(Rect(*badge).ScreenRect(), {20 * s, 30 * s}, {70 * s, 80 * s}, "corner");

    // Inside the button, stretched to it with 10 units of margin all round.
    GameObject* label = Element("Label", *button, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0});
    // The parent is the button, not the canvas: 200 - 20 = 180 units centred in 260..460 gives
    // 270..450, and 100 - 20 = 80 gives the height.
    ExpectRect(Rect(*label).ScreenRect(), {270 * s, (h / 2 + 60) * s}, {450 * s, (h / 2 + 140) * s}, "inset");
    EXPECT_NEAR(Rect(*label).Rect().Width(), 180.0f, 1e-3f) << "Rect() is in canvas units";

    // The pivot is the point that sits at the anchor: the right edge of a right-pivoted box.
    GameObject* right = Element("Right", *root, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {100, 40}, {-10, 0});
    // The anchor is at x = 720, the offset of -10 moves the right edge to 710, and the width of
    // 100 reaches left to 610.
    ExpectRect(Rect(*right).ScreenRect(), {610 * s, (h / 2 - 20) * s}, {710 * s, (h / 2 + 20) * s}, "right");
    DestroyImmediate(root);
}

// The second screen has the first one's proportions, so only the scale changes; the third is as
// wide as the first but taller, so only the canvas's height in units changes.
INSTANTIATE_TEST_SUITE_P(Screens, Layout,
                         ::testing::Values(ScreenCase{720, 1280, 1.0f, 1280},
                                           ScreenCase{1080, 1920, 1.5f, 1280},
                                           ScreenCase{720, 1560, 1.0f, 1560}),
                         [](const auto& info) {
                             // gtest needs names that are unique in the suite and made of letters,
                             // digits or underscores. The width alone would repeat, as two screens
                             // are 720 wide.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(RectTransformTest, ScaleShrinksTheRectangleAndItsChildrenAboutThePivot) {
    Screen::SetSize(720, 1280);
    GameObject* root = GameObject::Create<RectTransform>("Canvas");
    root->AddComponent<Canvas>();
    GameObject* window =
        Element("Window", *root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {0, 0});
    GameObject* close = Element("Close", *window, {1, 1}, {1, 1}, {1, 1}, {40, 40}, {0, 0});
    window->GetTransform().SetLocalScale(Vec3(0.5f));
    // Unscaled, the window is 160..560 by 540..740 about (360, 640); half of 400x200 leaves 100
    // and 50 to each side of that point.
    ExpectRect(Rect(*window).ScreenRect(), {260, 590}, {460, 690}, "half size about the centre");
    // The child's own scale is untouched: it takes the window's, so its 40 units become 20 pixels
    // measured from the shared upper-right corner (460, 690).
    ExpectRect(Rect(*close).ScreenRect(), {440, 670}, {460, 690}, "the child shrinks with it, in its corner");
    window->GetTransform().SetLocalScale(Vec3(0.0f));
    EXPECT_FALSE(Rect(*close).ScreenRect().Contains({460, 690})) << "a rectangle of no size holds nothing";
    DestroyImmediate(root);
}

// The scale is computed from the arguments alone, with no canvas object or screen size to set up.
// For 1440x1280 the width's ratio is 2 and the height's is 1: match 0 gives 2, match 1 gives 1,
// and 0.5 gives the square root of 2, about 1.414, not the plain average 1.5.
TEST(RectTransformTest, TheReferenceResolutionMatchesWidthHeightOrABlend) {
    struct Case {
        Vec2 screen, reference;
        float match, scale;
    } cases[] = {
        {{720, 1280}, {720, 1280}, 0, 1},
        {{1080, 1920}, {720, 1280}, 0, 1.5f},
        {{1440, 1280}, {720, 1280}, 0, 2},
        {{1440, 1280}, {720, 1280}, 1, 1},
        {{1440, 1280}, {720, 1280}, 0.5f, std::sqrt(2.0f)},  // halfway on a log scale
        {{720, 1280}, {0, 0}, 0, 1},                         // a broken reference from a file scales nothing
        {{720, 1280}, {720, 1280}, 7, 1},                    // match is kept within 0..1
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::ScaleFactorFor(c.screen, c.reference, c.match), c.scale, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST(RectTransformTest, ClonesKeepTheRectangle) {
    Screen::SetSize(720, 1280);
    GameObject* root = GameObject::Create<RectTransform>("Canvas");
    root->AddComponent<Canvas>();
    GameObject* panel = Element("Panel", *root, {0, 0}, {1, 0.5f}, {0.25f, 0}, {-40, 10}, {5, 6});
    // The copy goes under the same parent because anchors are resolved against the parent's
    // rectangle; elsewhere equal fields could still give a different ScreenRect.
    GameObject* copy = Instantiate(*panel, &root->GetTransform());
    auto* r = dynamic_cast<RectTransform*>(&copy->GetTransform());
    ASSERT_NE(r, nullptr) << "a clone of a UI object has a rectangle too";
    EXPECT_EQ(r->AnchorMin(), Vec2(0, 0));
    EXPECT_EQ(r->AnchorMax(), Vec2(1, 0.5f));
    EXPECT_EQ(r->Pivot(), Vec2(0.25f, 0));
    EXPECT_EQ(r->SizeDelta(), Vec2(-40, 10));
    EXPECT_EQ(r->AnchoredPosition(), Vec2(5, 6));
    EXPECT_EQ(r->ScreenRect(), Rect(*panel).ScreenRect());
    DestroyImmediate(root);
}

TEST(RectTransformTest, ObjectFilesNameTheTransformTypeAndItsFields) {
    Screen::SetSize(720, 1280);
    // The capture has to exist before the template is built, since the errors checked below are
    // logged during the build.
    LogCapture log;
    GameObject* t = ObjectBuilder::BuildTemplate(nlohmann::json::parse(R"({
        "name": "Win", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}],
        "children": [
          {"name": "Btn", "transform": {"type": "RectTransform", "position": [0, -100, 0],
                                        "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [300, 80]}},
          {"name": "Plain", "transform": {"anchorMin": [0, 0]}},
          {"name": "Odd", "transform": {"type": "Canvas"}},
          {"name": "Twice", "components": [{"type": "RectTransform"}]}]})"),
                                                 "win.json");
    ASSERT_NE(t, nullptr);
    GameObject* live = Instantiate(*t);
    auto* btn = dynamic_cast<RectTransform*>(live->GetTransform().Find("Btn"));
    ASSERT_NE(btn, nullptr);
    // The file gives no pivot, so the default centre applies: (360, 640 - 100) with 300x80 gives
    // 210..510 and 500..580.
    ExpectRect(btn->ScreenRect(), {210, 500}, {510, 580}, "from the file");
    EXPECT_EQ(dynamic_cast<RectTransform*>(live->GetTransform().Find("Odd")), nullptr);
    // Children count from 0, so these are Plain (an anchor on a transform not declared as a
    // RectTransform), Odd (a component type named as the transform) and Twice (a RectTransform
    // listed among the components). None of them stops the build.
    for (const char* where :
         {"/children/1/transform/anchorMin", "/children/2/transform/type", "/children/3/components/0/type"})
        EXPECT_TRUE(log.Has(LogLevel::Error, std::string("win.json: ") + where + ":")) << where;
    DestroyImmediate(live);
    DestroyImmediate(t);
}

}  // namespace
