// The UI part of a frame, laid out without any graphics API: quads in hierarchy order, one batch per run
// of one texture, glyphs of the font's atlas in their markup colours (tags take no room), and the
// bitmap font's bars as plain quads when there is no font file.
#include "engine/ui/UiFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

constexpr const char* FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

GameObject* Child(const char* name, GameObject& parent, Vec2 centre, Vec2 size) {
    GameObject* go = GameObject::Create<RectTransform>(name);
    go->GetTransform().SetParent(&parent.GetTransform(), false);
    auto& r = static_cast<RectTransform&>(go->GetTransform());
    r.SetAnchorMin(Vec2(0));
    r.SetAnchorMax(Vec2(0));
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(centre);
    return go;
}

}  // namespace

TEST(UiFrame, BatchesFollowTheHierarchyAndBreakWhereTheTextureChanges) {
    Screen::SetSize(720, 1280);
    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    Texture2D picture("Picture", 2, 2, std::vector<uint8_t>(16, 255));
    Sprite sprite("Picture", picture);
    Child("Plain", *canvas, {100, 100}, {50, 50})->AddComponent<Image>();
    Child("Pictured", *canvas, {200, 100}, {50, 50})->AddComponent<Image>()->SetSprite(&sprite);
    Child("Plain2", *canvas, {300, 100}, {50, 50})->AddComponent<Image>();
    auto* text = Child("Label", *canvas, {360, 600}, {600, 100})->AddComponent<Text>();
    text->SetText("<color=#00FF00>ab</color> c");
    text->SetColor(Color(1, 0, 0, 1));

    struct Case {
        const char* font;
        size_t batches;  // the bitmap font's bars join the plain quads before them
        bool atlasLast;
    };
    const Case cases[] = {{FONT, 4, true}, {"/nonexistent/font.ttf", 3, false}};
    for (const Case& c : cases) {
        Font font(c.font);
        ASSERT_EQ(font.TrueType(), c.atlasLast) << c.font;
        UiFrame frame;
        frame.Build(font);
        ASSERT_EQ(frame.batches.size(), c.batches) << c.font;
        EXPECT_EQ(frame.batches[0].texture, nullptr);
        EXPECT_EQ(frame.batches[0].vertices.size(), 6u);
        EXPECT_EQ(frame.batches[1].texture, &picture);
        EXPECT_FALSE(frame.batches[1].mipmaps);
        EXPECT_EQ(frame.batches[0].vertices[0].x, 75.0f) << "the first quad is the first image's, in pixels";
        const UiBatch& last = frame.batches.back();
        if (c.atlasLast) {
            EXPECT_EQ(last.texture, font.Atlas());
            EXPECT_TRUE(last.mipmaps);
            ASSERT_EQ(last.vertices.size(), 3u * 6u) << "a, b and c; the space and the tags take no quad";
            const Color green(0, 1, 0, 1), red(1, 0, 0, 1);
            const Color expected[3] = {green, green, red};
            for (int g = 0; g < 3; ++g) {
                const UiVertex& v = last.vertices[static_cast<size_t>(g) * 6];
                EXPECT_EQ(Color(v.r, v.g, v.b, v.a), expected[g]) << "glyph " << g;
            }
            EXPECT_LT(last.vertices[0].x, last.vertices[6].x) << "glyphs go left to right";
        } else {
            EXPECT_EQ(last.texture, nullptr);
            EXPECT_GT(last.vertices.size(), 6u) << "the plain quad, then the letters' bars";
        }
    }
    DestroyImmediate(canvas);
}
