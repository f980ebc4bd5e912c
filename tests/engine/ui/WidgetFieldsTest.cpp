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

TEST(WidgetFieldsTest, TemplatesDeclareEveryWidgetWithItsFieldsAndClonesKeepThem) {
    testing_support::TempFolder folder;
    Paths::SetAssetsDir(folder.Path());
    Texture2D pixels("p", 4, 2);
    folder.Write("Atlas/Main/btn_start.png", ImageCodec::EncodePng(pixels.Data(), 4, 2));
    LogCapture log;
    GameObject* t = ObjectBuilder::BuildTemplate(nlohmann::json::parse(R"({
        "name": "Win_Main", "transform": {"type": "RectTransform"},
        "components": [
          {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": "UICamera", "sortingLayer": 2,
           "sortingOrder": 7, "overrideSorting": true, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1},
          {"type": "CanvasGroup", "alpha": 0.25, "interactable": false, "blocksRaycasts": false}],
        "children": [{"name": "Start", "transform": {"type": "RectTransform"}, "components": [
          {"type": "Image", "color": [1, 0, 0, 0.5], "sprite": "Atlas/Main/btn_start", "raycastTarget": false},
          {"type": "Text", "text": "Start", "fontSize": 32, "alignment": "MiddleCenter"},
          {"type": "Button", "interactable": false}]}]})"),
                                                 "Win_Main.json");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty()) << log.Messages(LogLevel::Error).front();
    GameObject* live = Instantiate(*t);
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
        ASSERT_NE(image->GetSprite(), nullptr);
        EXPECT_EQ(image->GetSprite()->Size(), Vec2(4, 2));
        EXPECT_FALSE(image->RaycastTarget());
        const auto* text = start.GetComponent<Text>();
        EXPECT_EQ(text->GetText(), "Start");
        EXPECT_EQ(text->FontSize(), 32);
        EXPECT_EQ(text->Alignment(), TextAnchor::MiddleCenter);
        EXPECT_EQ(text->GetColor(), Color(1)) << "a colour left out keeps its default";
        EXPECT_FALSE(start.GetComponent<Button>()->Interactable());
    }
    EXPECT_EQ(live->GetTransform().Find("Start")->GetGameObject().GetComponent<Image>()->GetSprite(),
              t->GetTransform().Find("Start")->GetGameObject().GetComponent<Image>()->GetSprite())
        << "sprites are shared assets";
    DestroyImmediate(live);
    DestroyImmediate(t);
}

TEST(WidgetFieldsTest, BadWidgetFieldsAreErrorLinesAndKeepTheirDefaults) {
    testing_support::TempFolder folder;
    Paths::SetAssetsDir(folder.Path());
    LogCapture log;
    GameObject* t = ObjectBuilder::BuildTemplate(nlohmann::json::parse(R"({
        "name": "Bad", "transform": {"type": "RectTransform"},
        "components": [
          {"type": "Canvas", "renderMode": "WorldSpace"},
          {"type": "Image", "sprite": "Atlas/none", "color": [1, 0]},
          {"type": "Text", "alignment": 4, "text": "kept"},
          {"type": "Image", "sprite": "../../etc/passwd"}]})"),
                                                 "Bad.json");
    ASSERT_NE(t, nullptr);
    for (const char* where : {"/components/0/renderMode", "/components/1/sprite", "/components/1/color",
                              "/components/2/alignment", "/components/3/sprite"})
        EXPECT_TRUE(log.Has(LogLevel::Error, std::string("Bad.json: ") + where + ":")) << where;
    EXPECT_TRUE(log.Has(LogLevel::Error, "expected one of ScreenSpaceOverlay, ScreenSpaceCamera"));
    EXPECT_EQ(t->GetComponent<Canvas>()->renderMode, RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(t->GetComponent<Image>()->GetSprite(), nullptr);
    EXPECT_EQ(t->GetComponent<Text>()->Alignment(), TextAnchor::UpperLeft);
    EXPECT_EQ(t->GetComponent<Text>()->GetText(), "kept");
    DestroyImmediate(t);
}

}  // namespace
