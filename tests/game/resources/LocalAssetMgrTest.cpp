/*
 * Checks asset loading and local file access against real files in temporary folders. One fixture
 * redirects the packaged-assets folder and loads sprites and textures by folder and name; the
 * other redirects the data folder and writes, reads and lists text and picture files. Failures are
 * expected as error lines in a LogCapture together with a null result, an empty list or a callback
 * that does not run, not as exceptions. Redirection has to come before the paths are used, which
 * in the file fixture means before its manager is constructed.
 */
#include "game/resources/LocalAssetMgr.h"

#include <gtest/gtest.h>

#include "engine/assets/ImageCodec.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/log/Log.h"
#include "engine/platform/Paths.h"
#include "tests/support/TempFolder.h"

namespace scour {
namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::LogCapture;
using engine::LogLevel;
using engine::Texture2D;

// Encodes a gradient whose channels stay within 0 to 1 for the small sizes used here. At 6 by 3
// the last pixel has red 5/8, green 2/8 and alpha 1 - 7/16 = 0.5625. Sides much beyond 8 would
// leave that range.
std::vector<uint8_t> Png(int w, int h) {
    Texture2D t("t", w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.SetPixel(x, y, Color(x / 8.0f, y / 8.0f, 0.5f, 1.0f - (x + y) / 16.0f));
    return engine::ImageCodec::EncodePng(t.Data(), w, h);
}

// ---- Sprites and textures from the packaged assets ----

class LocalAssetMgrLoadTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Paths::SetAssetsDir(assets.Path()); }
    testing_support::TempFolder assets;
    LocalAssetMgr mgr;
};

TEST_F(LocalAssetMgrLoadTest, EachLoadAsksForItsPathAndNamesItWhenMissing) {
    struct Case {
        const char* file;  // where the picture is put when present
        // Returns the common base type, so sprite and texture loads fit in one table.
        std::function<engine::Object*(LocalAssetMgr&)> load;
        const char* error;  // the line when missing
    };
    // Load_UISprite puts "Atlas/" in front of its folder, while Load_Asset takes the folder as
    // given. Neither is passed an extension; the error lines show the path without one too.
    const Case cases[] = {
        {"Atlas/A/B.png", [](LocalAssetMgr& m) { return m.Load_UISprite("A", "B"); },
         "Load_UISprite: sprite = Atlas/A/B, failed!"},
        {"textures/People.png",
         [](LocalAssetMgr& m) { return m.Load_Asset<Texture2D>("textures", "People"); },
         "Failed Load_Asset from textures/People"},
        {"Atlas/Shop/coin.png",
         [](LocalAssetMgr& m) { return m.Load_Asset<engine::Sprite>("Atlas/Shop", "coin"); },
         "Failed Load_Asset from Atlas/Shop/coin"},
    };
    for (const Case& c : cases) {
        {
            // The inner block ends this capture before the second one starts, so the expected miss
            // is kept apart from the load that must log nothing.
            LogCapture capture;
            EXPECT_EQ(c.load(mgr), nullptr) << c.file;
            EXPECT_EQ(capture.Messages(LogLevel::Error), std::vector<std::string>{c.error});
        }
        assets.Write(c.file, Png(4, 2));
        LogCapture capture;
        // The same manager failed on this path a moment ago, so a miss must not be remembered.
        engine::Object* found = c.load(mgr);
        ASSERT_NE(found, nullptr) << c.file;
        // The object is named after the file without folder or extension: "Atlas/A/B.png" gives
        // "B".
        EXPECT_EQ(found->Name(), fs::path(c.file).stem().string());
        EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    }
}

TEST_F(LocalAssetMgrLoadTest, SpriteIsSizedByItsPicture) {
    assets.Write("Atlas/UI/btn_start.png", Png(6, 3));
    engine::Sprite* sprite = mgr.Load_UISprite("UI", "btn_start");
    ASSERT_NE(sprite, nullptr);
    // One unit per pixel: a 6 by 3 picture gives a size of (6, 3).
    EXPECT_EQ(sprite->Size(), engine::Vec2(6, 3));
    // Compares pointers: the sprite and a direct load of the same path share one texture object.
    EXPECT_EQ(sprite->Texture(), mgr.Load_Asset<Texture2D>("Atlas/UI", "btn_start"));
}

TEST_F(LocalAssetMgrLoadTest, TemplateOfTheSameNameIsNotASprite) {
    // A JSON file sits at the very path the sprite would have, apart from the extension, and must
    // not satisfy a picture load.
    assets.Write("Atlas/UI/panel.json", R"({"name": "panel"})");
    LogCapture capture;
    EXPECT_EQ(mgr.Load_UISprite("UI", "panel"), nullptr);
    EXPECT_TRUE(capture.Has(LogLevel::Error, "Load_UISprite: sprite = Atlas/UI/panel, failed!"));
}

// ---- Local files ----

class LocalAssetMgrFileTest : public ::testing::Test {
  protected:
    // Never the player's folder: stop before anything is written elsewhere.
    void SetUp() override { ASSERT_EQ(fs::path(mgr.EditorFilePath), Editor()); }
    fs::path Editor() const { return data.Path() / "Editor"; }

    // Members are initialized in declaration order, and the fixture depends on it: data makes the
    // folder, the comma expression in dataDirSet runs SetDataDir, and then mgr picks up its
    // EditorFilePath. Moving mgr up would give it whatever data folder was set before.
    testing_support::TempFolder data;
    const bool dataDirSet = (engine::Paths::SetDataDir(data.Path()), true);  // before mgr is made
    LocalAssetMgr mgr;
};

TEST_F(LocalAssetMgrFileTest, EditorFolderIsUnderTheDataFolder) {
    EXPECT_EQ(fs::path(mgr.EditorFilePath), Editor());
    mgr.EditorFilePath = "/some/where/Editor";
    mgr.Init();
    EXPECT_EQ(mgr.EditorFilePath, "/some/where/Editor") << "no separator is rewritten on POSIX";
}

TEST_F(LocalAssetMgrFileTest, TextIsWrittenExactlyWithOneLineFeed) {
    // Braces, a percent sign and multi-byte UTF-8 have to come out byte for byte, so the text must
    // not be treated as a format string. The manager adds the ".dp" extension and the final line
    // feed.
    mgr.CreateOrOpenFile("level", "x{0}y {} %s \xE4\xBD\xA0");
    EXPECT_EQ(data.Read(Editor() / "level.dp"), "x{0}y {} %s \xE4\xBD\xA0\n");
    mgr.CreateOrOpenFile("level", "");  // shorter: the old text goes
    EXPECT_EQ(data.Read(Editor() / "level.dp"), "\n");

    std::vector<std::string> got;
    mgr.CreateOrOpenFile("level", "a\nb");
    mgr.LoadFile(mgr.EditorFilePath, "level", [&](const std::string& s) { got.push_back(s); });
    // The line feed added on writing is part of what LoadFile hands back.
    EXPECT_EQ(got, std::vector<std::string>{"a\nb\n"});
}

TEST_F(LocalAssetMgrFileTest, LoadFileHandsOnTextAndNeverCallsBackOnFailure) {
    struct Case {
        const char* bytes;
        // Given explicitly because the UTF-16 rows contain zero bytes, where a C string would end.
        size_t size;
        std::string want;
    };
    // The empty file is a success and calls back with "". In the little-endian row, 68 00 is h and
    // 60 4F is U+4F60, which is E4 BD A0 in UTF-8. In the big-endian row, the pair D83D DE00 joins
    // to U+1F600, which is F0 9F 98 80.
    const Case cases[] = {
        {"", 0, ""},
        {"\xEF\xBB\xBFhi", 5, "hi"},                              // UTF-8 mark dropped
        {"\xFF\xFEh\0\x60\x4F", 6, "h\xE4\xBD\xA0"},              // UTF-16 LE
        {"\xFE\xFF\0h\xD8\x3D\xDE\x00", 8, "h\xF0\x9F\x98\x80"},  // UTF-16 BE with a surrogate pair
    };
    for (const Case& c : cases) {
        data.Write("files/t.dp", std::string(c.bytes, c.size));
        std::vector<std::string> got;
        mgr.LoadFile((data.Path() / "files").string(), "t", [&](const std::string& s) { got.push_back(s); });
        EXPECT_EQ(got, std::vector<std::string>{c.want});
    }

    // A folder that bears the file's name exists but cannot be read as text, so it has to fail
    // just like a missing file.
    fs::create_directories(data.Path() / "files" / "dir.dp");
    for (const char* name : {"missing", "dir"}) {
        LogCapture capture;
        bool called = false;
        mgr.LoadFile((data.Path() / "files").string(), name, [&](const std::string&) { called = true; });
        EXPECT_FALSE(called) << name;
        ASSERT_EQ(capture.Count(LogLevel::Error), 1u) << name;
        EXPECT_TRUE(capture.Has(LogLevel::Error, std::string(name) + ".dp")) << "names the file";
    }
}

TEST_F(LocalAssetMgrFileTest, UnsafeNamesAreRefused) {
    // Both files lie one level above the Editor folder, where "../secret" would lead. The picture
    // is a valid PNG, so a load that got through would run its callback.
    data.Write("secret.dp", "s");
    data.Write("secret.png", Png(1, 1));
    // The name with a zero byte needs the explicit length of 3; built from a plain literal it
    // would shrink to "a" and be a valid name.
    const std::string names[] = {"../secret", "a/b", "a\\b", "..", std::string("a\0b", 3), "/tmp/x"};
    for (const std::string& name : names) {
        LogCapture capture;
        bool called = false;
        mgr.CreateOrOpenFile(name, "x");
        mgr.CreatPng(name, Texture2D("t", 1, 1));
        mgr.LoadFile(mgr.EditorFilePath, name, [&](const std::string&) { called = true; });
        mgr.LoadPng(mgr.EditorFilePath, name + ".png", [&](std::unique_ptr<Texture2D>) { called = true; });
        EXPECT_FALSE(called) << name;
        EXPECT_EQ(data.Read(data.Path() / "secret.dp"), "s") << name;
        // Four calls per name, one error line from each.
        EXPECT_EQ(capture.Count(LogLevel::Error), 4u) << name;
    }
    EXPECT_FALSE(fs::exists(Editor() / "a")) << "nothing written for a/b";

    // A link inside the folder that leads out of it is refused as well.
    fs::create_directories(Editor());
    // The name "link" is harmless in itself, so the refusal has to come from where the path really
    // leads.
    fs::create_symlink(data.Path() / "secret.dp", Editor() / "link.dp");
    LogCapture capture;
    bool called = false;
    mgr.LoadFile(mgr.EditorFilePath, "link", [&](const std::string&) { called = true; });
    // Writing through the link would replace the text of secret.dp, which is why its content is
    // checked below.
    mgr.CreateOrOpenFile("link", "overwritten");
    EXPECT_FALSE(called);
    EXPECT_EQ(data.Read(data.Path() / "secret.dp"), "s");
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
}

TEST_F(LocalAssetMgrFileTest, PngRoundTripAndFailuresNeverCallBack) {
    Texture2D shot("shot", 5, 4);
    // One odd pixel away from the middle row makes a vertical flip visible: in a picture 4 high,
    // row 3 would land in row 0.
    shot.SetPixel(1, 3, Color(1, 0.5f, 0, 0.25f));
    mgr.CreatPng("shot", shot);
    std::unique_ptr<Texture2D> loaded;
    // LoadPng takes the file name with its extension, while CreatPng above added ".png" itself.
    mgr.LoadPng(mgr.EditorFilePath, "shot.png", [&](std::unique_ptr<Texture2D> t) { loaded = std::move(t); });
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->Width(), 5);
    ASSERT_EQ(loaded->Height(), 4);
    EXPECT_EQ(std::vector<uint8_t>(loaded->Data(), loaded->Data() + loaded->ByteSize()),
              std::vector<uint8_t>(shot.Data(), shot.Data() + shot.ByteSize()));

    // Starts with the genuine PNG signature, so a look at the first bytes is not enough; the
    // decode itself has to fail.
    data.Write("Editor/broken.png", "\x89PNG\r\n\x1A\n not really");
    data.Write("Editor/empty.png", "");
    // 2^31 bytes, sparse: takes no room on disk.
    std::ofstream(Editor() / "huge.png").put('\x89');
    // 2^31 is 2147483648, one more than a signed 32-bit size can hold. The temporary stream above
    // is closed at the end of its statement, before the file is resized.
    fs::resize_file(Editor() / "huge.png", uintmax_t(1) << 31);
    for (const char* name : {"broken.png", "empty.png", "missing.png", "huge.png"}) {
        LogCapture capture;
        bool called = false;
        mgr.LoadPng(mgr.EditorFilePath, name, [&](std::unique_ptr<Texture2D>) { called = true; });
        EXPECT_FALSE(called) << name << ": a failed decode is not a success";
        ASSERT_EQ(capture.Count(LogLevel::Error), 1u) << name;
        EXPECT_TRUE(capture.Has(LogLevel::Error, name));
    }
    // Loads the huge file once more to check that the line states the size; the loop has already
    // shown that the callback does not run.
    LogCapture capture;
    mgr.LoadPng(mgr.EditorFilePath, "huge.png", [](std::unique_ptr<Texture2D>) {});
    EXPECT_TRUE(capture.Has(LogLevel::Error, "2^31 bytes"));
}

TEST_F(LocalAssetMgrFileTest, WriteFailuresAreLoggedNotThrown) {
    data.Write("blocker", "a file where the folder should be");
    // A regular file stands where a parent folder is needed, so the Editor folder cannot be
    // created and both writes fail. An exception would end the test, as nothing here catches it.
    mgr.EditorFilePath = (data.Path() / "blocker" / "Editor").string();
    LogCapture capture;
    mgr.CreateOrOpenFile("a", "text");
    mgr.CreatPng("b", Texture2D("t", 2, 2));
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(capture.Has(LogLevel::Error, "blocker"));
}

TEST_F(LocalAssetMgrFileTest, GetAllPngListsTheFolderOwnPngThenJpg) {
    const fs::path dir = data.Path() / "pics";
    for (const char* f : {"b.png", "a.jpg", "sub/c.png", "d.jpeg", "e.png.txt", "c.png"})
        data.Write(std::string("pics/") + f, "");
    fs::create_directories(dir / "folder.png");
    // PNG files come first and then JPG, sorted by name within each group, so a.jpg is last. Left
    // out are the subfolder's c.png, the .jpeg and .txt endings, and the directory called
    // folder.png.
    const std::vector<fs::path> want = {dir / "b.png", dir / "c.png", dir / "a.jpg"};
    EXPECT_EQ(mgr.GetAllPng(dir.string(), LocalAssetMgr::SearchOption::TopDirectoryOnly), want);
    // Asking for all directories changes nothing for pictures: sub/c.png is still not listed.
    EXPECT_EQ(mgr.GetAllPng(dir.string(), LocalAssetMgr::SearchOption::AllDirectories), want);

    EXPECT_TRUE(
        mgr.GetAllPng((data.Path() / "new").string(), LocalAssetMgr::SearchOption::TopDirectoryOnly).empty());
    // Listing a folder that does not exist creates it and returns an empty list.
    EXPECT_TRUE(fs::is_directory(data.Path() / "new"));
}

TEST_F(LocalAssetMgrFileTest, GetAllDPCreatesTheFolderAndReachesSubfoldersOnRequest) {
    const fs::path dir = data.Path() / "levels" / "saved";
    // Neither "levels" nor "saved" exists yet, so the whole chain of folders has to be made.
    EXPECT_TRUE(mgr.GetAllDP(dir.string(), LocalAssetMgr::SearchOption::AllDirectories).empty());
    EXPECT_TRUE(fs::is_directory(dir));

    for (const char* f : {"b.dp", "a.dp", "x.dpx", "sub/deep/c.dp", "sub/d.txt"})
        data.Write("levels/saved/" + std::string(f), "");
    EXPECT_EQ(mgr.GetAllDP(dir.string(), LocalAssetMgr::SearchOption::TopDirectoryOnly),
              (std::vector<fs::path>{dir / "a.dp", dir / "b.dp"}));
    // Unlike GetAllPng, this search does descend: sub/deep/c.dp is two levels down. The extension
    // has to match in full, so x.dpx stays out.
    EXPECT_EQ(mgr.GetAllDP(dir.string(), LocalAssetMgr::SearchOption::AllDirectories),
              (std::vector<fs::path>{dir / "a.dp", dir / "b.dp", dir / "sub/deep/c.dp"}));

    // A path that names a file can be neither listed nor created as a folder: the result is empty,
    // with one error line.
    data.Write("plain", "");
    LogCapture capture;
    EXPECT_TRUE(mgr.GetAllDP((data.Path() / "plain").string(), LocalAssetMgr::SearchOption::TopDirectoryOnly)
                    .empty());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace scour
