// The UI's component types as templates declare them: their fields, and bad values reported with the
// file and the place while the rest of the object is built.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/ImageCodec.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/platform/Paths.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace {

// The template is built from JSON, cloned, and both objects go through the same checks, so a field
// that is parsed but not copied fails on the second pass.
TEST(WidgetFieldsTest, TemplatesDeclareEveryWidgetWithItsFieldsAndClonesKeepThem) {
    testing_support::TempFolder folder;
    // The sprite name in the JSON is looked up under this folder, so it must be set, and the
    // picture written, before the template is built. The setting is global, which is why the other
    // test makes its own folder too.
    Paths::SetAssetsDir(folder.Path());
    // Width and height differ, so the sprite's size checked below shows both that this picture was
    // loaded and that its sides were not swapped.
    Texture2D pixels("p", 4, 2);
    // The file has the .png ending, while the JSON names the sprite without it.
    folder.Write("Atlas/Main/btn_start.png", ImageCodec::EncodePng(pixels.Data(), 4, 2));
    // Capturing starts before the build, so an error logged while parsing is seen.
    LogCapture log;
    GameObject* t = ObjectBuilder::BuildTemplate(nlohmann::json::parse(R"({
        "name": "Win_Main", "transform": {"type": "RectTransform"},
        "components": [
          {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": "UICamera", "sortingLayer": 2,
           "sortingOrder": 7, "overrideSorting": true, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1},
          {"type": "CanvasGroup", "alpha": 0.25, "interactable": false, "blocksRaycasts": false}],
        "children": [{"name": "Start", "transform": {"type": "RectTransform"}, "components": [
          {"type": "Image", "color": [1, 0, 0, 0.5], "sprite": "Atlas/Main/btn_start", "raycastTarget": false,
           "cornerRadius": 24, "borderWidth": 4, "borderColor": [0, 0, 0, 0.3], "shadowColor": [0, 0, 0, 0.4],
           "shadowOffset": [0, -8], "shadowBlur": 10, "shade": 0.1},
          {"type": "Text", "text": "Start", "fontSize": 32, "alignment": "MiddleCenter", "outlineWidth": 3,
           "outlineColor": [0.1, 0.1, 0.2, 1], "shadowColor": [0, 0, 0, 0.5], "shadowOffset": [3, -4]},
          {"type": "Button", "interactable": false, "pressedScale": 0.9, "pressedTint": 0.7}]}]})"),
                                                 "Win_Main.json");
    ASSERT_NE(t, nullptr);
    // gtest evaluates the streamed message only when the check fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty()) << log.Messages(LogLevel::Error).front();
    GameObject* live = Instantiate(*t);
    // The template comes first: if it fails too, the fault lies in reading the fields and not in
    // cloning them.
    for (GameObject* go : {t, live}) {
        const auto* canvas = go->GetComponent<Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceCamera);
        EXPECT_EQ(canvas->worldCamera, "UICamera");
        EXPECT_EQ(canvas->sortingLayer, 2);
        EXPECT_EQ(canvas->sortingOrder, 7);
        EXPECT_TRUE(canvas->overrideSorting);
        EXPECT_EQ(canvas->referenceResolution, Vec2(1080, 1920));
        EXPECT_EQ(canvas->matchWidthOrHeight, 1.0f);
        const auto* group = go->GetComponent<CanvasGroup>();
        EXPECT_EQ(group->Alpha(), 0.25f);
        EXPECT_FALSE(group->Interactable());
        EXPECT_FALSE(group->BlocksRaycasts());
        GameObject& start = go->GetTransform().Find("Start")->GetGameObject();
        const auto* image = start.GetComponent<Image>();
        EXPECT_EQ(image->GetColor(), Color(1, 0, 0, 0.5f));
        // ASSERT, because the next line dereferences the sprite.
        ASSERT_NE(image->GetSprite(), nullptr);
        EXPECT_EQ(image->GetSprite()->Size(), Vec2(4, 2));
        EXPECT_FALSE(image->RaycastTarget());
        const ImageStyle& look = image->Style();
        EXPECT_EQ(look.cornerRadius, 24.0f);
        EXPECT_EQ(look.borderWidth, 4.0f);
        EXPECT_EQ(look.borderColor, Color(0, 0, 0, 0.3f));
        EXPECT_EQ(look.shadowColor, Color(0, 0, 0, 0.4f));
        EXPECT_EQ(look.shadowOffset, Vec2(0, -8));
        EXPECT_EQ(look.shadowBlur, 10.0f);
        EXPECT_EQ(look.shade, 0.1f);
        const auto* text = start.GetComponent<Text>();
        EXPECT_EQ(text->GetText(), "Start");
        EXPECT_EQ(text->FontSize(), 32);
        EXPECT_EQ(text->Alignment(), TextAnchor::MiddleCenter);
        EXPECT_EQ(text->GetColor(), Color(1)) << "a colour left out keeps its default";
        EXPECT_EQ(text->Style().outlineWidth, 3.0f);
        EXPECT_EQ(text->Style().outlineColor, Color(0.1f, 0.1f, 0.2f, 1));
        EXPECT_EQ(text->Style().shadowColor, Color(0, 0, 0, 0.5f));
        EXPECT_EQ(text->Style().shadowOffset, Vec2(3, -4));
        EXPECT_FALSE(start.GetComponent<Button>()->Interactable());
        EXPECT_EQ(start.GetComponent<Button>()->PressedScale(), 0.9f);
        EXPECT_EQ(start.GetComponent<Button>()->PressedTint(), 0.7f);
    }
    // Compares the pointers, not the pictures: cloning must hand on the same sprite and not load
    // or copy another.
    EXPECT_EQ(live->GetTransform().Find("Start")->GetGameObject().GetComponent<Image>()->GetSprite(),
              t->GetTransform().Find("Start")->GetGameObject().GetComponent<Image>()->GetSprite())
        << "sprites are shared assets";
    DestroyImmediate(live);
    DestroyImmediate(t);
}

// Mixes wrong names, wrong types, missing files and numbers out of range in one template, to show
// that one bad field neither stops the build nor spoils the good fields beside it, such as the
// text "kept" next to a bad alignment.
TEST(WidgetFieldsTest, BadWidgetFieldsAreErrorLinesAndKeepTheirDefaults) {
    // The folder stays empty, so "Atlas/none" is certain to have no file behind it.
    testing_support::TempFolder folder;
    Paths::SetAssetsDir(folder.Path());
    LogCapture log;
    GameObject* t = ObjectBuilder::BuildTemplate(nlohmann::json::parse(R"({
        "name": "Bad", "transform": {"type": "RectTransform"},
        "components": [
          {"type": "Canvas", "renderMode": "WorldSpace"},
          {"type": "Image", "sprite": "Atlas/none", "color": [1, 0]},
          {"type": "Text", "alignment": 4, "text": "kept"},
          {"type": "Image", "sprite": "../../etc/passwd"},
          {"type": "Button", "pressedScale": 0, "pressedTint": 2}],
        "children": [{"name": "Styled", "transform": {"type": "RectTransform"}, "components": [
          {"type": "Image", "cornerRadius": -5, "borderWidth": 3, "shade": 1.5},
          {"type": "Text", "outlineWidth": -2}]}]})"),
                                                 "Bad.json");
    // Bad fields must still yield an object; the checks below all read from it.
    ASSERT_NE(t, nullptr);
    // The number in each path is the component's place in the list, counted from 0. Component 1
    // appears twice because its sprite and its colour are reported separately, and component 3 is
    // the second Image, whose path climbs out of the assets folder.
    for (const char* where : {"/components/0/renderMode", "/components/1/sprite", "/components/1/color",
                              "/components/2/alignment", "/components/3/sprite"})
        EXPECT_TRUE(log.Has(LogLevel::Error, std::string("Bad.json: ") + where + ":")) << where;
    // The message lists the accepted names, so adding a render mode is likely to change this text.
    EXPECT_TRUE(log.Has(LogLevel::Error, "expected one of ScreenSpaceOverlay, ScreenSpaceCamera"));
    EXPECT_EQ(t->GetComponent<Canvas>()->renderMode, RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(t->GetComponent<Image>()->GetSprite(), nullptr);
    // The alignment was given as the number 4 where a name is expected; it is refused, not
    // converted to an enum value.
    EXPECT_EQ(t->GetComponent<Text>()->Alignment(), TextAnchor::UpperLeft);
    EXPECT_EQ(t->GetComponent<Text>()->GetText(), "kept");
    // Style values out of range: each mended to its default, the rest kept, one line per component.
    EXPECT_TRUE(log.Has(LogLevel::Error, "pressedScale must be 0.5..1.5; pressedTint must be 0..1"));
    // A value out of range falls back to the default and is not clamped to the nearest limit: 0
    // becomes 0.95, not 0.5, and the tint of 2 becomes 0.82, not 1.
    EXPECT_EQ(t->GetComponent<Button>()->PressedScale(), 0.95f);
    EXPECT_EQ(t->GetComponent<Button>()->PressedTint(), 0.82f);
    GameObject& styled = t->GetTransform().Find("Styled")->GetGameObject();
    EXPECT_TRUE(log.Has(LogLevel::Error, "cornerRadius must not be negative; shade must be 0..1"));
    // The negative radius and the shade of 1.5 both go back to 0, while the valid border width of
    // 3 between them survives, so mending works field by field and does not reset the whole style.
    EXPECT_EQ(styled.GetComponent<Image>()->Style().cornerRadius, 0.0f);
    EXPECT_EQ(styled.GetComponent<Image>()->Style().borderWidth, 3.0f);
    EXPECT_EQ(styled.GetComponent<Image>()->Style().shade, 0.0f);
    EXPECT_TRUE(log.Has(LogLevel::Error, "outlineWidth must not be negative"));
    EXPECT_EQ(styled.GetComponent<Text>()->Style().outlineWidth, 0.0f);
    DestroyImmediate(t);
}

}  // namespace
