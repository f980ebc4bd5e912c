// The real executable in a window on SDL's offscreen driver: --screenshot pictures of the game and of
// a small room, a run without a display, and input scripts in the window build. The pictures stay in
// the build folder (desktop-shots/) to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

#include "tests/support/Picture.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"

using testing_support::RunScour;

namespace {

using testing_support::LoadPng;
using testing_support::Picture;

::testing::AssertionResult Near(const std::array<int, 3>& got, const std::array<int, 3>& want,
                                int tolerance = 4) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(got[i] - want[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "got (" << got[0] << ", " << got[1] << ", " << got[2] << "), expected (" << want[0]
                   << ", " << want[1] << ", " << want[2] << ")";
    return ::testing::AssertionSuccess();
}

class Screenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::filesystem::create_directories(SCOUR_SHOTS_DIR);
    }
    static std::filesystem::path Shot(const std::string& name) {
        const auto f = std::filesystem::path(SCOUR_SHOTS_DIR) / name;
        std::filesystem::remove(f);
        return f;
    }
    std::vector<std::string> Base() {
        return {"--log-format", "plain", "--data-dir", (folder.Path() / "data").string()};
    }
    testing_support::TempFolder folder;
};

TEST_F(Screenshot, TheGameWritesItsLastFrameAsAPortraitPng) {
    const auto file = Shot("game.png");
    auto args = Base();
    args.insert(args.end(), {"--frames", "30", "--screenshot", file.string()});
    auto r = RunScour(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("info: ran 30 frames"), std::string::npos) << r.err;
    for (const auto& l : r.ErrLines()) EXPECT_NE(l.rfind("error:", 0), 0u) << l;
    const Picture p = LoadPng(file);
    ASSERT_EQ(p.w, 720);
    ASSERT_EQ(p.h, 1280);
    // The first screen is a room behind the main window: many colours, and not all dark.
    std::set<std::array<int, 3>> colours;
    int bright = 0;
    for (int y = 0; y < p.h; y += 16)
        for (int x = 0; x < p.w; x += 16) {
            const auto c = p.At(x, y);
            colours.insert(c);
            if (c[0] + c[1] + c[2] > 150) ++bright;
        }
    EXPECT_GT(colours.size(), 8u) << "not a flat picture";
    EXPECT_GT(bright, 100) << "not an empty, black frame";
}

TEST_F(Screenshot, TheTitleShowsTheStartButtonWhereItsLayoutPutsIt) {
    // ui/Win_MainWindow: btnStart is 460 x 150, anchored at the bottom centre, its centre 300 px up,
    // coloured (0.2, 0.68, 0.36); a point on it left of its label.
    const auto script = folder.Write("title.txt", "wait-state Main\nwait 240\nquit\n");
    auto args = Base();
    args.insert(args.end(), {"--input", script.string(), "--screenshot", Shot("title.png").string()});
    auto r = RunScour(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Picture p = LoadPng(std::filesystem::path(SCOUR_SHOTS_DIR) / "title.png");
    ASSERT_EQ(p.w, 720);
    ASSERT_EQ(p.h, 1280);
    EXPECT_TRUE(Near(p.At(160, 1280 - 300), {51, 173, 92}, 8)) << "the start button";
    EXPECT_FALSE(Near(p.At(60, 1280 - 300), {51, 173, 92}, 8)) << "left of the button is the room";
}

// The title's logo: the painted word (tools/logo.py) over the room, yellow strokes in a navy rim in
// "Root/Logo" (660 x 220, its centre 205 px below the top). And its idle animation: three pictures
// 0.3 s apart find the bobbing sponge ("Root/LogoSponge", right of the subtitle) with the top of its
// green pad at different heights. desktop-shots/title-logo-*.png are there to look at.
TEST_F(Screenshot, TheTitleShowsTheLogoAndItsSpongeBobs) {
    const auto a = Shot("title-logo-a.png"), b = Shot("title-logo-b.png"), c = Shot("title-logo-c.png");
    const auto script = folder.Write("logo.txt", "wait-state Main\nwait 60\nscreenshot " + a.string() +
                                                     "\nwait-seconds 0.3\nscreenshot " + b.string() +
                                                     "\nwait-seconds 0.3\nscreenshot " + c.string() + "\nquit\n");
    auto args = Base();
    args.insert(args.end(), {"--input", script.string()});
    auto r = RunScour(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const auto& l : r.ErrLines()) EXPECT_NE(l.rfind("error:", 0), 0u) << l;
    const Picture p = LoadPng(a);
    int yellow = 0, navy = 0;
    for (int y = 95; y < 315; ++y)
        for (int x = 30; x < 690; ++x) {
            const auto px = p.At(x, y);
            if (px[0] > 230 && px[1] > 150 && px[2] < 150) ++yellow;
            if (px[0] < 50 && px[1] < 70 && px[2] > 70 && px[2] < 130) ++navy;
        }
    EXPECT_GT(yellow, 20000) << "the letters' fill";
    EXPECT_GT(navy, 8000) << "their rim";
    // The top row of the sponge's green pad in a column through its middle.
    const auto padTop = [](const Picture& q) {
        for (int y = 250; y < 480; ++y) {
            const auto px = q.At(622, y);
            if (px[1] > 130 && px[0] < 90 && px[2] < 110) return y;
        }
        return -1;
    };
    const int tops[] = {padTop(p), padTop(LoadPng(b)), padTop(LoadPng(c))};
    for (int t : tops) EXPECT_GE(t, 0) << "the sponge is there";
    EXPECT_GE(*std::max_element(std::begin(tops), std::end(tops)) - *std::min_element(std::begin(tops), std::end(tops)), 4)
        << "it bobs: " << tops[0] << ", " << tops[1] << ", " << tops[2];
}

TEST_F(Screenshot, TheTitlesShopSignInAndSettingsAndThePauseOpenOverTheGame) {
    // Each window's panel is (0.14, 0.17, 0.23) at 0.96 over the dimmed room; a point inside its left
    // edge, clear of its entries, shows it. The settings and the pause show their first button too, the
    // shop's detail panel its unlock button.
    const std::array<int, 3> panel{36, 43, 59};
    const struct {
        const char* name;
        const char* clicks;
        int x, y;                   // on the panel (pixels, y down)
        int bx, by;                 // on a button, or -1
        std::array<int, 3> button;  // its colour
    } windows[] = {
        {"shop", "wait-state Main\nclick-ui btnShop\n", 45, 640, -1, -1, {}},
        // a locked look ("Lemon", the first row's second entry) opens its detail panel, UNLOCK on the
        // right, greyed: a fresh store has no gold
        {"shop-info",
         "wait-state Main\nclick-ui btnShop\nwait 40\nclick 360 990\n",
         45,
         640,
         400,
         850,
         {77, 82, 92}},
        {"sign", "wait-state Main\nclick-ui btnSign\n", 45, 640, -1, -1, {}},
        // the settings panel is 640 tall (its top 320 px down), MUSIC 220 px below its top: on, green
        {"settings", "wait-state Main\nclick-ui btnSetting\n", 80, 640, 170, 540, {51, 158, 87}},
        {"pause",
         "wait-state Main\nclick-ui btnStart\nwait-state Battle\nwait 30\nclick-ui btnPause\n",
         90,
         640,
         170,
         3 + 640 - 380 + 240,
         {51, 173, 92}},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        const auto script =
            folder.Write(std::string("win-") + w.name + ".txt", std::string(w.clicks) + "wait 60\nquit\n");
        const auto shot = Shot(std::string("window-") + w.name + ".png");
        auto args = Base();
        args.insert(args.end(), {"--input", script.string(), "--screenshot", shot.string()});
        auto r = RunScour(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        for (const auto& l : r.ErrLines()) EXPECT_NE(l.rfind("error:", 0), 0u) << l;
        const Picture p = LoadPng(shot);
        ASSERT_EQ(p.w, 720);
        EXPECT_TRUE(Near(p.At(w.x, w.y), panel, 12)) << "the panel";
        EXPECT_FALSE(Near(p.At(5, 640), panel, 12)) << "beside the panel is the dimmed room";
        if (w.bx >= 0) {
            EXPECT_TRUE(Near(p.At(w.bx, w.by), w.button, 12)) << "the first button";
        }
    }
}

// The built-in player wins level 1 while the script waits for the result and takes its picture 1.5 s
// in: the panel, the green NEXT, the lines of what the level earned (light text and the gold's yellow)
// inside the panel, and the three stars a quick win earns above it (gold, where an unearned star is
// grey). desktop-shots/result-win.png is there to look at.
TEST_F(Screenshot, TheResultWindowAfterAWinShowsWhatTheLevelEarnedAndItsStars) {
    const auto shot = Shot("result-win.png");
    const auto script = folder.Write(
        "result.txt", "wait-state GameOver 180\nwait-seconds 1.5\nscreenshot " + shot.string() + "\nquit\n");
    auto args = Base();
    args.insert(args.end(), {"--autoplay", "--even-frames", "--input", script.string()});
    auto r = RunScour(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const auto& l : r.ErrLines()) EXPECT_NE(l.rfind("error:", 0), 0u) << l;
    const Picture p = LoadPng(shot);
    ASSERT_EQ(p.w, 720);
    ASSERT_EQ(p.h, 1280);
    // ui/Win_GameOverWindow: a 620 x 900 panel in the middle; NEXT 460 x 130, its centre 120 px up
    // from the panel's bottom edge (1280 - 190 - 120 = 970 from the top).
    EXPECT_TRUE(Near(p.At(70, 640), {36, 43, 59}, 12)) << "the panel";
    EXPECT_TRUE(Near(p.At(150, 970), {51, 173, 92}, 8)) << "NEXT, left of its label";
    // Rows of the panel holding text: the lines cleaned, bonus, score, best, earned and balance.
    int light = 0, yellow = 0;
    for (int y = 420; y < 820; ++y)
        for (int x = 80; x < 640; ++x) {
            const auto c = p.At(x, y);
            if (c[0] > 200 && c[1] > 200 && c[2] > 200) ++light;
            if (c[0] > 220 && c[1] > 170 && c[2] < 120) ++yellow;
        }
    EXPECT_GT(light, 3000) << "the score's lines";
    EXPECT_GT(yellow, 300) << "the gold earned";
    // The stars: "Stars" 60 px above the panel's top edge (190 from the top), the middle one 10 px
    // higher, the outer ones 150 px aside and 18 px lower. A quick win of level 1 is past Star3: each is
    // mostly gold in the middle (confetti may cross it).
    const int starX[] = {210, 360, 510}, starY[] = {148, 120, 148};
    for (int i = 0; i < 3; ++i) {
        int gold = 0;
        for (int y = starY[i] - 10; y < starY[i] + 10; ++y)
            for (int x = starX[i] - 10; x < starX[i] + 10; ++x) {
                const auto c = p.At(x, y);
                if (c[0] > 190 && c[1] > 140 && c[1] < 225 && c[2] < 90) ++gold;
            }
        EXPECT_GT(gold, 250) << "star " << i + 1 << " earned and shown, of 400 pixels";
    }
}

// The shop with a locked look selected on a fresh store: its detail panel greys UNLOCK and says
// what is missing, in orange, on the line above the buttons. desktop-shots/shop-locked.png shows it.
TEST_F(Screenshot, TheShopsLockedLookSaysWhatIsMissingAndGreysUnlock) {
    const auto shot = Shot("shop-locked.png");
    const auto script = folder.Write("locked.txt", "wait-state Main\nclick-ui btnShop\nwait-seconds 0.6\n"
                                                   "click 360 990\nwait-seconds 0.5\nscreenshot " + shot.string() + "\nquit\n");
    auto args = Base();
    args.insert(args.end(), {"--input", script.string()});
    auto r = RunScour(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Picture p = LoadPng(shot);
    ASSERT_EQ(p.w, 720);
    EXPECT_TRUE(Near(p.At(400, 850), {77, 82, 92}, 8)) << "UNLOCK, greyed";
    EXPECT_FALSE(Near(p.At(400, 850), {66, 158, 92}, 30)) << "not the green of a ready button";
    int orange = 0;  // "200 more gold" in (1, 0.72, 0.45)
    for (int y = 685; y < 735; ++y)
        for (int x = 100; x < 620; ++x) {
            const auto c = p.At(x, y);
            orange += c[0] > 200 && c[1] > 140 && c[1] < 210 && c[2] > 80 && c[2] < 150;
        }
    EXPECT_GT(orange, 200) << "what is missing";
}

TEST_F(Screenshot, EachDirectionButtonShowsADifferentViewOfTheRoom) {
    // After the start button the HUD shows the room through "NormalCa"; each direction button switches
    // to its view (Up, Xia: down, Zuo: left; You, shown in the left view, goes back to the front view).
    // A second after the HUD opens the level's first step turns to the left view by itself: the script
    // waits it out before it presses anything.
    const struct {
        const char* name;
        const char* clicks;
    } views[] = {{"up", "click-ui Up\n"},
                 {"down", "click-ui Xia\n"},
                 {"left", "click-ui Zuo\n"},
                 {"normal", "click-ui Zuo\nwait-seconds 0.5\nclick-ui You\n"}};
    std::vector<Picture> pictures;
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        const auto script = folder.Write(
            std::string("view-") + v.name + ".txt",
            std::string("wait-state Main\nclick-ui btnStart\nwait-state Battle\nwait-seconds 1.5\n") +
                v.clicks + "wait 30\nquit\n");
        const auto shot = Shot(std::string("view-") + v.name + ".png");
        auto args = Base();
        args.insert(args.end(), {"--input", script.string(), "--screenshot", shot.string()});
        auto r = RunScour(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        pictures.push_back(LoadPng(shot));
        ASSERT_EQ(pictures.back().w, 720);
    }
    // Pairwise, a good part of the picture differs (the HUD is the same over every view).
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = a + 1; b < pictures.size(); ++b) {
            int differing = 0, samples = 0;
            for (int y = 0; y < 1280; y += 16)
                for (int x = 0; x < 720; x += 16, ++samples)
                    differing += !Near(pictures[a].At(x, y), pictures[b].At(x, y), 12);
            EXPECT_GT(differing, samples / 5) << views[a].name << " against " << views[b].name;
        }
}

// A room: a red box lit from the camera's side, a green panel at the top left, a white panel faded
// to half at the top right, and a white word at the bottom; on the left a white rounded panel with a
// black border and a half-dark shadow 20 pixels under it, on the right a half-clear rounded panel
// over a black shadow right under it. A second camera drawn after the first sees
// only the UI layer: the yellow box in front of it (on the Default layer) must not cover the red one.
constexpr const char* ROOM = R"({"objects": [
  {"name": "Main Camera", "transform": {"position": [0, 0, -5]},
   "components": [{"type": "Camera", "backgroundColor": [0.1, 0.2, 0.6, 1]}]},
  {"name": "Sun", "components": [{"type": "Light", "lightType": "directional", "intensity": 0.8}]},
  {"name": "Sky", "components": [{"type": "Light", "lightType": "ambient", "intensity": 0.2}]},
  {"name": "Box", "transform": {"scale": 2},
   "components": [{"type": "MeshFilter", "mesh": "Box"}, {"type": "MeshRenderer", "color": [1, 0, 0, 1]}]},
  {"name": "UICamera", "transform": {"position": [20, 0, -5]},
   "components": [{"type": "Camera", "depth": 10, "cullingMask": 32}]},
  {"name": "Far", "transform": {"position": [20, 0, 0], "scale": 2},
   "components": [{"type": "MeshFilter", "mesh": "Box"}, {"type": "MeshRenderer", "color": [1, 1, 0, 1]}]},
  {"name": "Hud", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "transform": {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
      "pivot": [0, 1], "sizeDelta": [200, 100]}, "components": [{"type": "Image", "color": [0, 1, 0, 1]}]},
    {"name": "Faded", "transform": {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
      "pivot": [1, 1], "sizeDelta": [200, 100]},
     "components": [{"type": "CanvasGroup", "alpha": 0.5}, {"type": "Image", "color": [1, 1, 1, 1]}]},
    {"name": "Styled", "transform": {"type": "RectTransform", "anchorMin": [0.25, 0.84375],
      "anchorMax": [0.25, 0.84375], "sizeDelta": [200, 100]},
     "components": [{"type": "Image", "color": [1, 1, 1, 1], "cornerRadius": 20, "borderWidth": 4,
       "borderColor": [0, 0, 0, 1], "shadowColor": [0, 0, 0, 0.5], "shadowOffset": [0, -20], "shadowBlur": 4}]},
    {"name": "Glass", "transform": {"type": "RectTransform", "anchorMin": [0.75, 0.84375],
      "anchorMax": [0.75, 0.84375], "sizeDelta": [200, 100]},
     "components": [{"type": "Image", "color": [1, 1, 1, 0.5], "cornerRadius": 10,
       "shadowColor": [0, 0, 0, 1], "shadowOffset": [0, 0], "shadowBlur": 2}]},
    {"name": "Label", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0],
      "pivot": [0.5, 0], "sizeDelta": [0, 200]},
     "components": [{"type": "Text", "text": "Scour", "fontSize": 120, "alignment": "MiddleCenter"}]}
  ]}
]})";

TEST_F(Screenshot, ARoomDrawsItsMeshesLightsAndUi) {
    const auto assets = folder.CopyProjectAssets("assets", {"settings/tags.json", "settings/layers.json"});
    folder.Write("assets/scenes/Launch.json", ROOM);
    const auto file = Shot("room.png");
    auto args = Base();
    args.insert(args.end(), {"--assets", assets.string(), "--frames", "5", "--screenshot", file.string()});
    auto r = RunScour(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Picture p = LoadPng(file);
    ASSERT_EQ(p.w, 720);
    ASSERT_EQ(p.h, 1280);

    const std::array<int, 3> background{26, 51, 153};
    EXPECT_TRUE(Near(p.At(700, 640), background)) << "beside the box";
    EXPECT_TRUE(Near(p.At(360, 640), {255, 0, 0})) << "the box's near face, lit fully (0.8 + 0.2)";
    EXPECT_TRUE(Near(p.At(50, 30), {0, 255, 0})) << "the panel at the top left";
    EXPECT_TRUE(Near(p.At(620, 50), {(255 + 26) / 2, (255 + 51) / 2, (255 + 153) / 2}, 6))
        << "the half-faded panel over the background";
    // The styled panel spans x 80-280, y 150-250 (down from the top); its shadow y 170-270.
    EXPECT_TRUE(Near(p.At(180, 200), {255, 255, 255})) << "the styled panel's middle";
    EXPECT_TRUE(Near(p.At(82, 200), {0, 0, 0})) << "its border, 2 pixels in from its left edge";
    EXPECT_TRUE(Near(p.At(180, 260), {13, 25, 76}, 6)) << "its shadow under it, half dark";
    EXPECT_TRUE(Near(p.At(81, 151), background)) << "outside its rounded corner, above the shadow";
    EXPECT_TRUE(Near(p.At(180, 285), background)) << "past the shadow's blur";
    EXPECT_TRUE(Near(p.At(540, 200), {128, 128, 128}, 6)) << "the half-clear panel over its black shadow";
    // The word: some white and some background inside its band, none of it elsewhere in the band's
    // corners.
    int white = 0, other = 0;
    for (int y = 1080; y < 1280; ++y)
        for (int x = 0; x < 720; ++x) {
            if (Near(p.At(x, y), {255, 255, 255}, 10))
                ++white;
            else
                ++other;
        }
    EXPECT_GT(white, 2000) << "the letters";
    EXPECT_GT(other, 50000) << "the gaps around them";
    EXPECT_TRUE(Near(p.At(5, 1275), background)) << "the word is centred";

    std::set<std::array<int, 3>> colours;
    for (int y = 0; y < p.h; y += 16)
        for (int x = 0; x < p.w; x += 16) colours.insert(p.At(x, y));
    EXPECT_GT(colours.size(), 4u) << "not a flat picture";
}

// Seen from straight above: a white floor (unlit) and, just over it, a marker with a contact shadow and
// nothing to draw of its own, so the whole disc shows.
constexpr const char* SHADOW_ROOM = R"({"objects": [
  {"name": "Main Camera", "transform": {"position": [0, 5, 0], "rotation": [90, 0, 0]},
   "components": [{"type": "Camera", "backgroundColor": [0, 0, 0, 1]}]},
  {"name": "Floor", "transform": {"scale": 2},
   "components": [{"type": "MeshFilter", "mesh": "Plane"},
     {"type": "MeshRenderer", "color": [1, 1, 1, 1], "shader": "unlit"},
     {"type": "BoxCollider", "size": [10, 0.02, 10]}]},
  {"name": "Marker", "transform": {"position": [0, 0.1, 0]},
   "components": [{"type": "ContactShadow", "radius": 0.5, "strength": 0.8, "reach": 1.5}]}
]})";

TEST_F(Screenshot, AContactShadowIsASoftDarkDiscOnTheSurfaceBelow) {
    const auto assets = folder.CopyProjectAssets("assets", {"settings/tags.json", "settings/layers.json"});
    folder.Write("assets/scenes/Launch.json", SHADOW_ROOM);
    const auto file = Shot("contact-shadow.png");
    auto args = Base();
    args.insert(args.end(), {"--assets", assets.string(), "--frames", "5", "--screenshot", file.string()});
    auto r = RunScour(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Picture p = LoadPng(file);
    ASSERT_EQ(p.w, 720);
    // Along the row through the middle: darkest in the middle, paler outwards, the floor past the disc.
    const int middle = p.At(360, 640)[0];
    EXPECT_LT(middle, 170) << "the disc's middle is dark";
    int last = middle, edge = -1;
    for (int x = 360; x < 720; x += 8) {
        const int v = p.At(x, 640)[0];
        EXPECT_GE(v + 2, last) << "paler outwards, at x " << x;
        last = v;
        if (edge < 0 && v >= 253) edge = x;
    }
    ASSERT_GT(edge, 360 + 60) << "a disc of some size";
    EXPECT_GT(p.At(360 + (edge - 360) / 2, 640)[0], middle + 20) << "soft: halfway out it is paler";
    EXPECT_LT(p.At(360 + (edge - 360) / 2, 640)[0], 245);
    EXPECT_GE(p.At(360, 640 - (edge - 360) - 16)[0], 253) << "round: as far up as across, then the floor";
    EXPECT_GE(p.At(edge + 4, 640 - (edge - 360) + 8)[0], 253) << "the quad's corner does not show";
}

TEST_F(Screenshot, WithoutADisplayAWindowRunSaysHowToRunHeadless) {
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    auto args = Base();
    args.insert(args.end(), {"--frames", "3"});
    auto r = RunScour(args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("error: no display found"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(std::string("run `") + SCOUR_BINARY + " --headless`"), std::string::npos) << r.err;
    // The command suggested is the one the player typed: ./play starts the game under its own name.
    for (const std::string name : {"./play", "../scour/play", "scour"}) {
        std::vector<std::string> named{"-c", "exec -a \"$0\" \"$@\"", name, SCOUR_BINARY};
        named.insert(named.end(), args.begin(), args.end());
        const auto n = testing_support::RunProgram("bash", named);
        EXPECT_EQ(n.exitCode, 1) << name;
        EXPECT_NE(n.err.find("run `" + name + " --headless`"), std::string::npos) << name << ": " << n.err;
    }

    // With --screenshot the frames are drawn off screen instead.
    const auto file = Shot("no-display.png");
    args.insert(args.end(), {"--screenshot", file.string()});
    r = RunScour(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(LoadPng(file).w, 720);
}

TEST_F(Screenshot, AnInputScriptDrivesTheWindowBuild) {
    const auto script = folder.Write("quit.txt", "wait 4\nclick 10 10\nquit\n");
    auto args = Base();
    args.insert(args.end(), {"--frames", "100", "--input", script.string(), "--screenshot",
                             Shot("scripted.png").string(), "--window", "360x640"});
    auto r = RunScour(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("info: ran 6 frames"), std::string::npos) << r.err;
    const Picture p = LoadPng(std::filesystem::path(SCOUR_SHOTS_DIR) / "scripted.png");
    EXPECT_EQ(p.w, 360) << "--window sets the size";
    EXPECT_EQ(p.h, 640);
}

// A script's screenshot is written when its frame is drawn, also when quit follows it at once.
TEST_F(Screenshot, AScriptScreenshotDirectlyBeforeQuitIsWritten) {
    const auto a = Shot("script-a.png"), b = Shot("script-b.png");
    const std::string cases[] = {
        "screenshot " + a.string() + "\nquit\n",
        "wait 3\nscreenshot " + a.string() + "\nscreenshot " + b.string() + "\nquit\n",
        "wait 2\nscreenshot " + a.string() + "\nquit\nwait 100\n",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        std::filesystem::remove(a);
        std::filesystem::remove(b);
        const auto script = folder.Write("shot.txt", text);
        auto args = Base();
        args.insert(args.end(), {"--input", script.string(), "--window", "360x640"});
        auto r = RunScour(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        for (const auto& file : {a, b}) {
            if (text.find(file.string()) == std::string::npos) continue;
            EXPECT_NE(r.err.find("info: screenshot: " + file.string() + "\n"), std::string::npos) << r.err;
            EXPECT_EQ(LoadPng(file).w, 360) << file;
        }
        EXPECT_EQ(r.err.find("ran 10"), std::string::npos) << "the run ends at the quit: " << r.err;
    }
}

}  // namespace

TEST_F(Screenshot, TheStartButtonClickedInTheWindowOpensTheLevel) {
    const auto script =
        folder.Write("start.txt", "wait-state Main\nclick-ui btnStart\nwait-state Battle\nquit\n");
    auto args = Base();
    args.insert(args.end(), {"--input", script.string(), "--screenshot", Shot("battle.png").string()});
    auto r = RunScour(args);
    EXPECT_EQ(r.exitCode, 0) << "3 would mean a wait-state gave up\n" << r.err;
}

TEST_F(Screenshot, SecondsEndAWindowRunOnMeasuredTime) {
    auto args = Base();
    args.insert(args.end(), {"--seconds", "0.25", "--screenshot", Shot("seconds.png").string()});
    const auto start = std::chrono::steady_clock::now();
    auto r = RunScour(args);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GE(took, 0.25) << "a quarter of a second of frames at the least";
    EXPECT_NE(r.err.find("info: ran "), std::string::npos) << r.err;
}

TEST_F(Screenshot, NeedsTheWindowAndAFrame) {
    auto headless = Base();
    headless.insert(headless.end(),
                    {"--headless", "--frames", "1", "--screenshot", Shot("headless.png").string()});
    auto r = RunScour(headless);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--screenshot draws the window's frames: leave out --headless"), std::string::npos)
        << r.err;

    const auto file = Shot("none.png");
    auto none = Base();
    none.insert(none.end(), {"--frames", "0", "--screenshot", file.string()});
    r = RunScour(none);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("error: " + file.string() + ": no frame was drawn"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(file));
}
