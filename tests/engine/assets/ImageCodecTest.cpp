#include "engine/assets/ImageCodec.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <memory>

#include "engine/assets/Texture2D.h"

namespace engine {
namespace {

// Every pixel different, alpha included.
std::unique_ptr<Texture2D> Pattern(int w, int h) {
    auto tp = std::make_unique<Texture2D>("pattern", w, h);
    Texture2D& t = *tp;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = t.Data() + (static_cast<size_t>(y) * w + x) * 4;
            p[0] = static_cast<uint8_t>(x * 17);
            p[1] = static_cast<uint8_t>(y * 29);
            p[2] = static_cast<uint8_t>(x * y + 3);
            p[3] = static_cast<uint8_t>(255 - x - y);
        }
    return tp;
}

TEST(ImageCodecTest, PngRoundTripKeepsEveryByte) {
    const auto pattern = Pattern(13, 7);
    const Texture2D& t = *pattern;
    const std::vector<uint8_t> png = ImageCodec::EncodePng(t.Data(), t.Width(), t.Height());
    ASSERT_FALSE(png.empty());
    auto back = ImageCodec::Decode(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 13);
    EXPECT_EQ(back->height, 7);
    EXPECT_EQ(back->rgba, std::vector<uint8_t>(t.Data(), t.Data() + t.ByteSize()));
}

TEST(ImageCodecTest, FilesKeepTheTopRowFirst) {
    // Texture row 0 is the bottom: in the file it must be the last row, as image editors show it.
    Texture2D t("t", 2, 3);
    t.SetPixel(0, 0, Color(1, 0, 0, 1));
    t.SetPixel(0, 2, Color(0, 0, 1, 1));
    const std::vector<uint8_t> png = ImageCodec::EncodePng(t.Data(), t.Width(), t.Height());
    int w = 0, h = 0, n = 0;
    stbi_uc* raw = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw[2], 255) << "first file row is the texture's top row (blue)";
    EXPECT_EQ(raw[(2 * 2) * 4 + 0], 255) << "last file row is the texture's bottom row (red)";
    stbi_image_free(raw);
}

TEST(ImageCodecTest, DecodesJpg) {
    std::vector<uint8_t> rgb(16 * 8 * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 200, rgb[i + 1] = 40, rgb[i + 2] = 90;
    std::vector<uint8_t> jpg;
    auto sink = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    ASSERT_TRUE(stbi_write_jpg_to_func(sink, &jpg, 16, 8, 3, rgb.data(), 95));
    auto image = ImageCodec::Decode(jpg);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->height, 8);
    EXPECT_NEAR(image->rgba[0], 200, 6);
    EXPECT_NEAR(image->rgba[1], 40, 6);
    EXPECT_NEAR(image->rgba[2], 90, 6);
    EXPECT_EQ(image->rgba[3], 255) << "forced to four channels, opaque";
}

TEST(ImageCodecTest, BrokenInputGivesNothingAndAReason) {
    std::vector<uint8_t> png = ImageCodec::EncodePng(Pattern(8, 8)->Data(), 8, 8);
    const std::vector<std::vector<uint8_t>> inputs = {
        {},
        {'h', 'e', 'l', 'l', 'o'},
        std::vector<uint8_t>(png.begin(), png.begin() + 20),  // signature and a cut header
        std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2),
        {'B', 'M', 0, 0, 0, 0},  // a BMP header: not a format we take
    };
    for (const auto& in : inputs) {
        std::string why;
        EXPECT_FALSE(ImageCodec::Decode(in, &why)) << in.size() << " bytes";
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
}  // namespace engine
