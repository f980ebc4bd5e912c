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
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/support/PointerFrames.h"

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

// A styled button: one rounded quad over it and its shadow (the button's rectangle moved by the offset,
// grown by the blur), with the border, the shade from bottom to top and the shadow's colour and place;
// then its label's glyphs grown by the outline. Held (pressed on it, the pointer still over it) it is
// drawn smaller about its centre and darker, its label too; moved off, or let go, it is as before.
TEST(UiFrame, AStyledButtonHasItsShadowShapeAndOutlineAndLooksPressedWhileHeld) {
    Screen::SetSize(720, 1280);
    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* btn = Child("Button", *canvas, {200, 300}, {200, 100});
    auto* img = btn->AddComponent<Image>();
    img->SetColor(Color(0.2f, 0.6f, 0.4f, 1));
    ImageStyle& look = img->Style();
    look.cornerRadius = 20;
    look.borderWidth = 4;
    look.borderColor = Color(0, 0, 0, 0.5f);
    look.shadowColor = Color(0, 0, 0, 0.4f);
    look.shadowOffset = Vec2(0, -6);
    look.shadowBlur = 8;
    look.shade = 0.1f;
    btn->AddComponent<Button>()->SetPressedLook(0.9f, 0.5f);
    auto* label = Child("Label", *btn, {100, 50}, {200, 100})->AddComponent<Text>();
    label->SetText("GO");
    label->SetFontSize(32);  // half the baked size: an atlas pixel is half a screen pixel
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->Style().outlineWidth = 3;

    Font font(FONT);
    ASSERT_TRUE(font.TrueType());
    auto build = [&] {
        UiFrame frame;
        frame.Build(font);
        return frame;
    };
    const auto shape = [](const UiVertex& v) { return static_cast<UiShape>(static_cast<int>(v.shape)); };

    UiFrame frame = build();
    ASSERT_EQ(frame.batches.size(), 2u) << "the button with its shadow; the label";
    const std::vector<UiVertex>& plain = frame.batches[0].vertices;
    ASSERT_EQ(plain.size(), 6u) << "one quad: the shadow under the button is never drawn on its own";
    const UiVertex& low = plain[0];   // the lower-left corner
    const UiVertex& high = plain[2];  // the upper-right corner
    EXPECT_EQ(shape(low), UiShape::Rounded);
    EXPECT_FLOAT_EQ(low.x, 100.0f - 8.0f) << "grown by the blur";
    EXPECT_FLOAT_EQ(low.y, 250.0f - 6.0f - 8.0f) << "moved by the offset, grown by the blur";
    EXPECT_FLOAT_EQ(high.x, 300.0f + 8.0f);
    EXPECT_FLOAT_EQ(high.y, 350.0f - 6.0f + 8.0f) << "the shadow's blur reaches past the button's top";
    EXPECT_FLOAT_EQ(low.sx, -108.0f) << "from the button's centre";
    EXPECT_FLOAT_EQ(low.sy, -64.0f);
    EXPECT_FLOAT_EQ(low.hx, 100.0f);
    EXPECT_FLOAT_EQ(low.hy, 50.0f);
    EXPECT_FLOAT_EQ(low.radius, 20.0f);
    EXPECT_FLOAT_EQ(low.border, 4.0f);
    EXPECT_FLOAT_EQ(low.ea, 0.5f);
    EXPECT_FLOAT_EQ(low.soft, 8.0f);
    EXPECT_FLOAT_EQ(low.sha, 0.4f);
    EXPECT_FLOAT_EQ(low.shx, 0.0f);
    EXPECT_FLOAT_EQ(low.shy, -6.0f);
    // The shade: 0.9 of the colour at the button's bottom, 1.1 at its top, on at that rate past them.
    EXPECT_NEAR(low.g, 0.6f * (0.9f + 0.2f * (236.0f - 250.0f) / 100.0f), 1e-5f) << "darker at the bottom";
    EXPECT_NEAR(high.g, 0.6f * (0.9f + 0.2f * 102.0f / 100.0f), 1e-5f) << "lighter at the top";
    // Without a shadow, the button's own rectangle, with no shadow's colour.
    look.shadowColor = Color(0, 0, 0, 0);
    {
        const UiFrame unshadowed = build();
        const std::vector<UiVertex>& quad = unshadowed.batches[0].vertices;
        ASSERT_EQ(quad.size(), 6u);
        EXPECT_EQ(shape(quad[0]), UiShape::Rounded);
        EXPECT_EQ(quad[0].sha, 0.0f);
        EXPECT_FLOAT_EQ(quad[0].x, 100.0f);
        EXPECT_FLOAT_EQ(quad[2].y, 350.0f);
        EXPECT_NEAR(quad[0].g, 0.6f * 0.9f, 1e-5f);
    }
    look.shadowColor = Color(0, 0, 0, 0.4f);
    const std::vector<UiVertex>& glyphs = frame.batches[1].vertices;
    ASSERT_EQ(glyphs.size(), 12u);
    EXPECT_EQ(shape(glyphs[0]), UiShape::Glyph);
    EXPECT_FLOAT_EQ(glyphs[0].radius, 6.0f) << "3 pixels at half the baked size, in atlas pixels";
    const Font::Glyph& g = font.GlyphAt('G' - Font::FIRST_CHAR);
    EXPECT_NEAR(glyphs[2].x - glyphs[0].x, (g.x1 - g.x0) * 0.5f + 2 * 3.5f, 1e-3f)
        << "the glyph's quad grown by the outline and a pixel of smoothing";
    ASSERT_EQ(frame.placed.size(), 2u);
    EXPECT_FALSE(frame.placed[0].text);
    EXPECT_TRUE(frame.placed[1].text);
    EXPECT_EQ(frame.placed[1].string, "GO");
    EXPECT_LT(frame.placed[1].rect.Width(), 60.0f) << "the glyphs' bounds, not the label's rectangle";
    EXPECT_FALSE(frame.CoveredLater(1));
    EXPECT_FALSE(frame.CoveredLater(0)) << "only images cover: the label over the button does not";

    // Held: 0.9 times the size about the button's centre (200, 300), colours times 0.5.
    testing_support::Down(Vec2(150, 300));
    frame = build();
    const UiVertex& held = frame.batches[0].vertices[0];
    EXPECT_FLOAT_EQ(held.x, 200.0f - 90.0f - 8.0f * 0.9f);
    EXPECT_FLOAT_EQ(held.hx, 90.0f);
    EXPECT_FLOAT_EQ(held.radius, 18.0f);
    EXPECT_FLOAT_EQ(held.soft, 8.0f * 0.9f);
    EXPECT_NEAR(held.g, 0.6f * (0.9f + 0.2f * -14.0f / 100.0f) * 0.5f, 1e-5f);
    EXPECT_NEAR(frame.placed[1].rect.Width(), build().placed[1].rect.Width(), 1e-3f);
    const float heldLabel = frame.placed[1].rect.Width();
    // Off the button while still down: as before; back on: pressed again; let go: as before.
    testing_support::Move(Vec2(600, 900));
    EXPECT_FLOAT_EQ(build().batches[0].vertices[0].x, 92.0f);
    testing_support::Move(Vec2(160, 300));
    EXPECT_FLOAT_EQ(build().batches[0].vertices[0].x, 110.0f - 7.2f);
    testing_support::Up(Vec2(160, 300));
    frame = build();
    EXPECT_FLOAT_EQ(frame.batches[0].vertices[0].x, 92.0f);
    EXPECT_NEAR(heldLabel, frame.placed[1].rect.Width() * 0.9f, 0.5f) << "the label shrinks with it";

    // An image drawn after the label, over a corner of it, covers it; a faint one does not.
    auto* cover = Child("Cover", *canvas, {215, 310}, {20, 20})->AddComponent<Image>();
    EXPECT_TRUE(build().CoveredLater(1));
    cover->SetColor(Color(1, 1, 1, 0.2f));
    EXPECT_FALSE(build().CoveredLater(1));
    DestroyImmediate(canvas);
}
