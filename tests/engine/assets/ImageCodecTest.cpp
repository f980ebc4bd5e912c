/*
 * Checks the conversion between PNG or JPG files and four-channel pixels, both for good pictures
 * and for files that must be refused. Good files come from the codec's own encoder or straight
 * from stb, which gives an independent view of row order and channel count. Bad ones are cut
 * short, written by hand, or real files whose header is patched to claim another size. The tests
 * then compare the decoded bytes, or look for the expected words in the reason that Decode fills
 * in.
 */
#include "engine/assets/ImageCodec.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/assets/Texture2D.h"

namespace engine {
namespace {

// Encodes with stb at quality 95. JPG is lossy even so, and tests that use the result compare
// pixels with a tolerance.
std::vector<uint8_t> Jpg(int w, int h, int comp, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> jpg;
    auto sink = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    EXPECT_TRUE(stbi_write_jpg_to_func(sink, &jpg, w, h, comp, pixels.data(), 95));
    return jpg;
}

// Goes to stb directly because ImageCodec::EncodePng takes no channel count, and a grey file needs
// one channel. The last argument is the row stride: w * comp means rows without padding.
std::vector<uint8_t> PngOf(int w, int h, int comp, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> png;
    auto sink = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    EXPECT_TRUE(stbi_write_png_to_func(sink, &png, w, h, comp, pixels.data(), w * comp));
    return png;
}

// The checksum PNG uses for its chunks, worked out bit by bit without a table.
uint32_t Crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // 0u - (c & 1) is all ones when the low bit is set and zero otherwise, so the constant is
        // mixed in only for a set bit: c = 2 becomes 1, while c = 1 becomes 0xEDB88320.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// Writes the low `bytes` bytes of v, highest first: 65000 (0xFDE8) in two bytes becomes FD E8.
// Nothing is checked or grown, so b must already reach at + bytes.
void PutBigEndian(std::vector<uint8_t>& b, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * (bytes - 1 - i)));
}

// The PNG with its header saying w × h (and the header's checksum made right again).
std::vector<uint8_t> PngClaiming(std::vector<uint8_t> png, uint32_t w, uint32_t h) {
    // The signature takes bytes 0 to 7, the chunk length 8 to 11 and "IHDR" 12 to 15, which puts
    // the width at 16, the height at 20 and the checksum at 29. The checksum covers the size, so
    // it must be computed last; otherwise a decoder could refuse the file for that and never get
    // to the size.
    PutBigEndian(png, 16, w, 4);
    PutBigEndian(png, 20, h, 4);
    PutBigEndian(png, 29, Crc32(&png[12], 17), 4);  // over "IHDR" and its 13 bytes
    return png;
}

// The JPG with its frame header saying w × h.
std::vector<uint8_t> JpgClaiming(std::vector<uint8_t> jpg, uint16_t w, uint16_t h) {
    // Starts after the two-byte start marker. The last byte written is i + 8, which the bound
    // keeps inside the file. From the marker, 2 bytes of marker, 2 of length and 1 of precision
    // put the height at i + 5 and the width at i + 7.
    for (size_t i = 2; i + 9 < jpg.size(); ++i)
        if (jpg[i] == 0xFF && jpg[i + 1] == 0xC0) {  // start of frame: length, precision, height, width
            PutBigEndian(jpg, i + 5, h, 2);
            PutBigEndian(jpg, i + 7, w, 2);
            return jpg;
        }
    // Without this failure the caller would go on with an unpatched JPG and test the wrong thing.
    ADD_FAILURE() << "no frame header";
    return jpg;
}

// Every pixel different, alpha included.
std::unique_ptr<Texture2D> Pattern(int w, int h) {
    auto tp = std::make_unique<Texture2D>("pattern", w, h);
    Texture2D& t = *tp;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Writes raw bytes, so no conversion from Color comes between the pattern and the
            // comparison. In the 13 x 7 picture red reaches 204 and green 174 without wrapping,
            // and alpha goes down to 237.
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
    // Comparing whole vectors also checks the length, which must be 13 * 7 * 4 = 364.
    EXPECT_EQ(back->rgba, std::vector<uint8_t>(t.Data(), t.Data() + t.ByteSize()));
}

// A round trip cannot show this: an encoder and a decoder that both left out the flip would still
// agree. So stb reads the file here.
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
    // Row 2 of a picture two pixels wide starts at byte 2 * 2 * 4 = 16.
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
    // One flat colour keeps the loss of JPG small, so a few steps of tolerance are enough.
    EXPECT_NEAR(image->rgba[0], 200, 6);
    EXPECT_NEAR(image->rgba[1], 40, 6);
    EXPECT_NEAR(image->rgba[2], 90, 6);
    EXPECT_EQ(image->rgba[3], 255) << "forced to four channels, opaque";
}

TEST(ImageCodecTest, BrokenInputGivesNothingAndAReason) {
    // The temporary texture lives until the end of the full statement, so its pixels are still
    // there while EncodePng reads them.
    std::vector<uint8_t> png = ImageCodec::EncodePng(Pattern(8, 8)->Data(), 8, 8);
    const std::vector<std::vector<uint8_t>> inputs = {
        {},
        {'h', 'e', 'l', 'l', 'o'},
        std::vector<uint8_t>(png.begin(), png.begin() + 20),  // signature and a cut header
        std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2),
        {'B', 'M', 0, 0, 0, 0},  // a BMP header: not a format we take
    };
    for (const auto& in : inputs) {
        // Declared inside the loop so that a reason left by the previous input cannot pass for
        // this one's.
        std::string why;
        EXPECT_FALSE(ImageCodec::Decode(in, &why)) << in.size() << " bytes";
        EXPECT_FALSE(why.empty());
    }
}

TEST(ImageCodecTest, GreyPicturesComeOutOpaqueRgba) {
    const std::vector<uint8_t> grey(16 * 8, 77);
    for (const auto& [what, file] : {std::pair{"grey PNG", PngOf(16, 8, 1, grey)},
                                     std::pair{"grey JPG", Jpg(16, 8, 1, grey)}}) {
        SCOPED_TRACE(what);
        std::string why;
        auto image = ImageCodec::Decode(file, &why);
        ASSERT_TRUE(image) << why;
        ASSERT_EQ(image->rgba.size(), 16u * 8u * 4u);
        for (size_t i = 0; i < image->rgba.size(); i += 4) {
            // The tolerance is for the JPG. The three colours must still equal one another
            // exactly, or the grey would have a tint.
            EXPECT_NEAR(image->rgba[i], 77, 2);
            EXPECT_EQ(image->rgba[i], image->rgba[i + 1]);
            EXPECT_EQ(image->rgba[i], image->rgba[i + 2]);
            ASSERT_EQ(image->rgba[i + 3], 255);
        }
    }
}

TEST(ImageCodecTest, DamagedAndOversizedFilesAreRefusedWithTheReason) {
    std::vector<uint8_t> rgb(16 * 16 * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 7);
    const std::vector<uint8_t> jpg = Jpg(16, 16, 3, rgb);
    const std::vector<uint8_t> png = ImageCodec::EncodePng(Pattern(8, 8)->Data(), 8, 8);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;  // a part of the reason given
    };
    // The claimed sizes sit in small files, so the refusal has to come from the header. 65000 *
    // 65000 is 4225000000, beyond a signed 32-bit int, and 100000 * 100000 is beyond 32 bits
    // altogether. 16384 * 8192 would need 512 MiB at four bytes a pixel, though neither side is
    // extreme.
    const Case cases[] = {
        // Huffman tables whose code counts (all 0xFF) add up to more codes than a table holds (256): a
        // decoder that takes the counts as they come writes past the table. The first file ends in the
        // counts, the second has all sixteen.
        {"a Huffman table of more codes than it holds, cut short",
         {0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x13, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         "JPG: Premature end of JPEG file"},
        {"a Huffman table of more codes than it holds",
         [] {
             // The length 0x13 is 19: 2 for itself, 1 for the table's number and 16 for the
             // counts, which leaves no room for the codes. Sixteen counts of 255 announce 4080 of
             // them.
             std::vector<uint8_t> b{0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x13, 0x00};
             b.resize(b.size() + 16, 0xFF);
             return b;
         }(),
         "JPG: Bogus Huffman table definition"},
        {"a JPG cut in half", std::vector<uint8_t>(jpg.begin(), jpg.begin() + jpg.size() / 2),
         "JPG: Premature end of JPEG file"},
        {"a JPG of 65000 x 65000 pixels", JpgClaiming(jpg, 65000, 65000), "65000 x 65000 pixels is larger"},
        {"a PNG of 100000 x 100000 pixels", PngClaiming(png, 100000, 100000), "100000 x 100000 pixels is larger"},
        {"a PNG of 16384 x 8192 pixels", PngClaiming(png, 16384, 8192), "16384 x 8192 pixels is larger"},
        {"a PNG with a broken header checksum", [&] {
             auto b = png;
             // Flips one bit in the stored checksum and leaves the size fields alone, so only the
             // checksum can be the cause. The expected reason is just the prefix, whatever words
             // follow it.
             b[29] ^= 1;
             return b;
         }(), "PNG: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        EXPECT_FALSE(ImageCodec::Decode(c.bytes, &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

}  // namespace
}  // namespace engine
