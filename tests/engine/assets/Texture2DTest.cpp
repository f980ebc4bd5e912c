/*
 * Pins down how a texture stores pixels and how it tells the renderer what changed. Writes through
 * SetPixel, SetPixels or MarkDirty gather in a pending region, Apply publishes that region and
 * raises the version, and TakeDirtyRegion hands it over and clears it. Coordinates outside the
 * picture clamp for single pixels but are clipped for marked boxes. Bytes written through Data()
 * go unnoticed until MarkDirty names them.
 */
#include "engine/assets/Texture2D.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

const Color RED(1, 0, 0, 1);

// Positions whose pixels differ from (0, 0, 0, 0).
std::vector<std::pair<int, int>> Written(const Texture2D& t) {
    // Scans row by row from y = 0, so an expected list of several positions has to be in that
    // order.
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x)
            if (t.GetPixel(x, y) != Color(0)) out.push_back({x, y});
    return out;
}

TEST(Texture2DTest, WritesOutsideLandOnTheNearestEdgePixel) {
    struct Case {
        int x, y, wantX, wantY;
    };
    const Case cases[] = {{-5, 3, 0, 3},      {12, 2, 7, 2},    {1, -1, 1, 0},           {1, 9, 1, 5},
                          {-100, -100, 0, 0}, {100, 100, 7, 5}, {INT_MIN, INT_MAX, 0, 5}};
    for (const Case& c : cases) {
        // A new texture for each case, so the list holds this one write and shows that no other
        // pixel was touched.
        Texture2D t("t", 8, 6);
        t.SetPixel(c.x, c.y, RED);
        EXPECT_EQ(Written(t), (std::vector<std::pair<int, int>>{{c.wantX, c.wantY}})) << c.x << "," << c.y;
        EXPECT_EQ(t.GetPixel(c.x, c.y), RED) << "reads clamp the same way: " << c.x << "," << c.y;
    }
}

TEST(Texture2DTest, ColoursAreStoredAsRoundedBytes) {
    Texture2D t("t", 2, 2);
    // 1.2 and -0.3 clamp to the ends of the range. NAN fails every comparison, so the clamp has to
    // send it to 0 itself: converting it to an integer is undefined.
    t.SetPixel(0, 0, Color(0.5f, 1.2f, -0.3f, NAN));
    const uint8_t* p = t.Data();
    EXPECT_EQ(p[0], 128);  // 127.5 rounds up
    EXPECT_EQ(p[1], 255);
    EXPECT_EQ(p[2], 0);
    EXPECT_EQ(p[3], 0);
    t.SetPixel(1, 0, Color(0.2f / 255.0f, 0.6f / 255.0f, 254.4f / 255.0f, 254.6f / 255.0f));
    EXPECT_EQ(p[4], 0);
    EXPECT_EQ(p[5], 1);
    EXPECT_EQ(p[6], 254);
    EXPECT_EQ(p[7], 255);
    // Every byte survives a read and a write back.
    for (int b = 0; b < 256; ++b) {
        // Byte 8 is the red of pixel (0, 1): row 1 of a texture two pixels wide starts at 1 * 2 *
        // 4.
        t.Data()[8] = static_cast<uint8_t>(b);
        t.SetPixel(0, 1, t.GetPixel(0, 1));
        ASSERT_EQ(t.Data()[8], b);
    }
}

TEST(Texture2DTest, PixelsGoRowByRowFromTheBottom) {
    Texture2D t("t", 3, 2);
    t.SetPixel(2, 0, RED);
    t.SetPixel(0, 1, Color(0, 0, 1, 1));
    const std::vector<Color> all = t.GetPixels();
    ASSERT_EQ(all.size(), 6u);
    // The index is y * 3 + x, so (2, 0) is at 2 and (0, 1) at 3. Likewise back[5] below is (2, 1).
    EXPECT_EQ(all[2], RED);
    EXPECT_EQ(all[3], Color(0, 0, 1, 1));
    EXPECT_EQ(t.Data()[2 * 4], 255);  // the same order in the raw bytes
    std::vector<Color> back(6, Color(0));
    back[5] = Color(0, 1, 0, 1);
    t.SetPixels(back);
    EXPECT_EQ(Written(t), (std::vector<std::pair<int, int>>{{2, 1}}));
}

TEST(Texture2DTest, ApplyPublishesTheBoxAroundSingleWrites) {
    Texture2D t("t", 16, 16);
    EXPECT_EQ(t.Version(), 0u);
    t.Apply();  // nothing written
    EXPECT_EQ(t.Version(), 0u);
    EXPECT_TRUE(t.TakeDirtyRegion().Empty());

    t.SetPixel(2, 3, RED);
    t.SetPixel(5, 1, RED);
    EXPECT_TRUE(t.TakeDirtyRegion().Empty()) << "writes are published only by Apply";
    t.Apply();
    EXPECT_EQ(t.Version(), 1u);
    // The box is x, y, width, height with both end pixels counted: x from 2 to 5 gives 4, y from 1
    // to 3 gives 3.
    EXPECT_EQ(t.TakeDirtyRegion(), (TextureDirtyRegion{false, {2, 1, 4, 3}}));
    EXPECT_TRUE(t.TakeDirtyRegion().Empty()) << "a take clears the region";

    // Two applies before a take: the renderer gets the box around both.
    t.SetPixel(-5, 3, RED);  // lands on (0, 3)
    t.Apply();
    t.SetPixel(9, 20, RED);  // lands on (9, 15)
    t.Apply();
    // Taking a region does not reset the version, and the empty Apply at the start did not count.
    EXPECT_EQ(t.Version(), 3u);
    // The box uses the pixels the writes landed on: from (0, 3) to (9, 15) is 10 by 13.
    EXPECT_EQ(t.TakeDirtyRegion(), (TextureDirtyRegion{false, {0, 3, 10, 13}}));
}

TEST(Texture2DTest, SetPixelsPublishesTheWholeTexture) {
    Texture2D t("t", 4, 3);
    t.SetPixel(1, 1, RED);
    t.Apply();  // not taken yet
    t.SetPixels(std::vector<Color>(12, RED));
    t.SetPixel(0, 0, Color(0));
    t.Apply();
    // Once the whole texture is pending, neither the earlier box nor the later single write
    // narrows it.
    EXPECT_EQ(t.TakeDirtyRegion(), (TextureDirtyRegion{true, {0, 0, 4, 3}}));
    EXPECT_EQ(t.GetPixel(3, 2), RED);

    // After the take, single writes are small again.
    t.SetPixel(3, 2, Color(0));
    t.Apply();
    EXPECT_EQ(t.TakeDirtyRegion(), (TextureDirtyRegion{false, {3, 2, 1, 1}}));
}

TEST(Texture2DTest, BulkWritesAreReportedWithMarkDirty) {
    Texture2D t("t", 10, 10);
    t.Data()[0] = 255;
    t.Apply();
    EXPECT_EQ(t.Version(), 0u) << "raw writes are not tracked";
    t.MarkDirty({-3, 8, 5, 5});  // clipped to the texture
    t.Apply();
    // x runs from -3 to 1, of which 0 and 1 remain; y runs from 8 to 12, of which 8 and 9 remain.
    EXPECT_EQ(t.TakeDirtyRegion(), (TextureDirtyRegion{false, {0, 8, 2, 2}}));
    t.MarkDirty({20, 20, 5, 5});  // wholly outside: nothing
    t.Apply();
    // Still 1 from the clipped box: a box that clips to nothing leaves Apply with nothing to
    // publish.
    EXPECT_EQ(t.Version(), 1u);
    t.MarkDirty({-1, -1, 12, 12});
    t.Apply();
    // A box that covers the texture after clipping counts as whole, just as SetPixels does.
    EXPECT_TRUE(t.TakeDirtyRegion().whole);
}

}  // namespace
}  // namespace engine
