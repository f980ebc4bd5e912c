// Pictures in the asset store: textures and sprites.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ImageCodec.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/log/Log.h"
#include "engine/platform/Paths.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

// A w × h PNG whose top row (in the file) is blue and the rest red.
std::vector<uint8_t> TopBluePng(int w, int h) {
    // Texture rows count from the bottom, so y == h - 1 is the row that the encoder writes first.
    // With h = 3, row 2 is blue and rows 0 and 1 are red.
    Texture2D t("t", w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.SetPixel(x, y, y == h - 1 ? Color(0, 0, 1, 1) : Color(1, 0, 0, 1));
    return ImageCodec::EncodePng(t.Data(), w, h);
}

// The folder is new for each test, but the store is fetched with Get() and not built here. The
// tests load pictures under different paths, so none leans on what another has loaded.
class AssetStoreTest : public ::testing::Test {
  protected:
    // Members are built before SetUp runs, so the folder exists by now. The directory must be set
    // before the first load, as the tests ask for paths relative to it.
    void SetUp() override { Paths::SetAssetsDir(folder.Path()); }
    testing_support::TempFolder folder;
    AssetStore& store = AssetStore::Get();
};

TEST_F(AssetStoreTest, SamePathGivesTheSameObjects) {
    folder.Write("textures/stain.png", TopBluePng(5, 3));
    Texture2D* tex = store.LoadTexture("textures/stain");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->Name(), "stain");
    EXPECT_EQ(tex->Width(), 5);
    EXPECT_EQ(tex->Height(), 3);
    EXPECT_EQ(tex->GetPixel(0, 2), Color(0, 0, 1, 1)) << "the file's top row is the texture's top row";
    EXPECT_EQ(tex->GetPixel(4, 0), Color(1, 0, 0, 1));
    EXPECT_EQ(store.LoadTexture("textures/stain"), tex);

    // A texture changed in one level is the one the next level gets (no reload from disk).
    tex->SetPixel(0, 0, Color(0));
    // The new file has another size and is red at (0, 0), so a reload could not pass for the
    // cached texture, whose pixel was just cleared.
    folder.Write("textures/stain.png", TopBluePng(9, 9));
    EXPECT_EQ(store.LoadTexture("textures/stain")->GetPixel(0, 0), Color(0));

    Sprite* sprite = store.LoadSprite("textures/stain");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(store.LoadSprite("textures/stain"), sprite);
    EXPECT_EQ(sprite->Texture(), tex) << "a sprite draws from the store's texture of its path";
    // Still 5 x 3 although the file on disk is now 9 x 9: the sprite takes its size from the
    // cached texture.
    EXPECT_EQ(sprite->Rect(), (RectInt{0, 0, 5, 3}));
    EXPECT_EQ(sprite->Size(), Vec2(5, 3));
}

TEST_F(AssetStoreTest, FindsJpgAndNothingElse) {
    std::vector<uint8_t> rgb(4 * 4 * 3, 128), jpg;
    auto sink = [](void* ctx, void* data, int size) {
        // The writer hands over the file in pieces, so each call must append to what is there.
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    ASSERT_TRUE(stbi_write_jpg_to_func(sink, &jpg, 4, 4, 3, rgb.data(), 90));
    folder.Write("Atlas/UI/photo.jpg", jpg);
    folder.Write("Atlas/UI/table.txt", "not a picture");
    LogCapture capture;
    ASSERT_NE(store.LoadSprite("Atlas/UI/photo"), nullptr);
    EXPECT_EQ(store.LoadSprite("Atlas/UI/table"), nullptr);
    EXPECT_EQ(store.LoadTexture("Atlas/UI/missing"), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u) << "a missing asset is reported by the caller";
}

TEST_F(AssetStoreTest, RefusedPathsLogAnError) {
    folder.Write("inside.png", TopBluePng(2, 2));
    for (const char* path : {"../inside", "textures/../../etc/x", "/etc/x"}) {
        // A new capture for each path keeps an earlier path's message from satisfying the check.
        // The second path enters one folder and climbs two, so it ends outside the assets as well.
        LogCapture capture;
        EXPECT_EQ(store.LoadTexture(path), nullptr) << path;
        EXPECT_EQ(store.LoadSprite(path), nullptr) << path;
        EXPECT_TRUE(capture.Has(LogLevel::Error, "asset path refused")) << path;
    }
}

TEST_F(AssetStoreTest, CorruptPictureLogsTheFileAndGivesNull) {
    std::vector<uint8_t> png = TopBluePng(8, 8);
    // 8 bytes of signature, 8 of chunk length and type, the 13 header bytes and the first of 4
    // checksum bytes make 30.
    png.resize(30);  // signature and a cut header
    const auto file = folder.Write("textures/broken.png", png);
    LogCapture capture;
    EXPECT_EQ(store.LoadTexture("textures/broken"), nullptr);
    EXPECT_EQ(store.LoadSprite("textures/broken"), nullptr);
    const auto errors = capture.Messages(LogLevel::Error);
    // One error for each load: the sprite's request tries the file again instead of remembering
    // the texture's failure. The size is asserted first because errors[0] is read next.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];

    // Mended on disk, it loads on the next ask (failures are not cached).
    folder.Write("textures/broken.png", TopBluePng(8, 8));
    EXPECT_NE(store.LoadTexture("textures/broken"), nullptr);
}

}  // namespace
}  // namespace engine
