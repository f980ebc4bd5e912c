// Every text of every screen reads against what is behind it: on the drawn frame, the glyphs' own
// pixels against the ring of pixels just round them, as the web's contrast ratio of relative
// luminances (at least 4.5 to 1). The game writes where it drew each text (an input script's `texts
// FILE`, beside `screenshot FILE` of the same frame); the pictures stay in desktop-shots/contrast-*.png.
//
// A text's glyph pixels are those of its rectangle within a small distance of one of its colours (the
// letters' cores); its ring the pixels one step past the letters' smoothed edge (two steps from a glyph
// pixel for text up to 64 px): an outline, a shadow, the panel or the room behind. The ring's tenth
// percentile of contrast must reach 4.5: a text may touch a stray bright pixel, not a pale wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Picture.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::LoadPng;
using testing_support::Picture;
using testing_support::RunScour;

constexpr double MIN_CONTRAST = 4.5;
constexpr int COLOUR_TOLERANCE = 40;  // a channel this far from a text colour is still that colour

double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const std::array<int, 3>& c) {
    return 0.2126 * Linear(c[0]) + 0.7152 * Linear(c[1]) + 0.0722 * Linear(c[2]);
}

double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

struct Reading {
    std::string text;
    int glyphPixels = 0;
    double contrast = 0;  // the ring's tenth percentile
};

// The reading of one text placed at `rect` (left, top, right, bottom in pixels) in `colors` (0..1).
// The letters' smoothed edge is a pixel wide up to the size the font is baked at (64 px) and widens
// with the size past it: the ring lies one step beyond it.
Reading Read(const Picture& p, const std::string& text, const nlohmann::json& rect, const nlohmann::json& colors,
             double fontPixels) {
    Reading out{text, 0, 0};
    const int edge = std::max(1, static_cast<int>(std::ceil(fontPixels / 64.0)));
    const int margin = edge + 2;
    const int x0 = std::max(0, static_cast<int>(std::floor(rect[0].get<double>())) - margin);
    const int y0 = std::max(0, static_cast<int>(std::floor(rect[1].get<double>())) - margin);
    const int x1 = std::min(p.w, static_cast<int>(std::ceil(rect[2].get<double>())) + margin);
    const int y1 = std::min(p.h, static_cast<int>(std::ceil(rect[3].get<double>())) + margin);
    if (x1 <= x0 || y1 <= y0) return out;
    const int w = x1 - x0, h = y1 - y0;
    std::vector<std::array<int, 3>> wanted;
    for (const auto& c : colors)
        wanted.push_back({static_cast<int>(std::lround(c[0].get<double>() * 255)),
                          static_cast<int>(std::lround(c[1].get<double>() * 255)),
                          static_cast<int>(std::lround(c[2].get<double>() * 255))});
    // Glyph pixels: inside the glyphs' rectangle, near a colour of the text.
    std::vector<char> glyph(static_cast<size_t>(w) * h, 0);
    std::vector<double> glyphLum;
    for (int y = y0 + margin; y < y1 - margin; ++y)
        for (int x = x0 + margin; x < x1 - margin; ++x) {
            const auto c = p.At(x, y);
            for (const auto& t : wanted)
                if (std::abs(c[0] - t[0]) <= COLOUR_TOLERANCE && std::abs(c[1] - t[1]) <= COLOUR_TOLERANCE &&
                    std::abs(c[2] - t[2]) <= COLOUR_TOLERANCE) {
                    glyph[static_cast<size_t>(y - y0) * w + (x - x0)] = 1;
                    glyphLum.push_back(Luminance(c));
                    break;
                }
        }
    out.glyphPixels = static_cast<int>(glyphLum.size());
    if (glyphLum.empty()) return out;
    std::nth_element(glyphLum.begin(), glyphLum.begin() + glyphLum.size() / 2, glyphLum.end());
    const double fill = glyphLum[glyphLum.size() / 2];
    // The ring: two steps (in either direction, diagonals too) from a glyph pixel, itself none, nor one
    // step from one (the letters' smoothed edges).
    auto isGlyph = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && glyph[static_cast<size_t>(y) * w + x];
    };
    auto within = [&](int x, int y, int r) {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (isGlyph(x + dx, y + dy)) return true;
        return false;
    };
    std::vector<double> ring;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!within(x, y, edge) && within(x, y, edge + 1)) ring.push_back(Contrast(fill, Luminance(p.At(x0 + x, y0 + y))));
    if (ring.empty()) return out;
    std::nth_element(ring.begin(), ring.begin() + ring.size() / 10, ring.end());
    out.contrast = ring[ring.size() / 10];
    return out;
}

// The readings of every text the frame shows: those no later image covers, drawn at least half opaque.
std::vector<Reading> ReadAll(const std::filesystem::path& png, const std::filesystem::path& texts) {
    const Picture p = LoadPng(png);
    std::ifstream in(texts);
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    std::vector<Reading> out;
    if (p.w == 0 || j.is_discarded()) return out;
    for (const auto& t : j["texts"]) {
        if (t["covered"].get<bool>() || t["alpha"].get<double>() < 0.5) continue;
        const std::string s = t["text"].get<std::string>();
        if (s.find_first_not_of(" \n") == std::string::npos) continue;
        out.push_back(Read(p, s, t["rect"], t["colors"], t["pixels"].get<double>()));
    }
    return out;
}

std::string Describe(const std::vector<Reading>& readings) {
    std::ostringstream s;
    for (const Reading& r : readings)
        s << "  \"" << r.text << "\": " << r.contrast << " (" << r.glyphPixels << " glyph pixels)\n";
    return s.str();
}

class TextContrast : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::filesystem::create_directories(SCOUR_SHOTS_DIR);
    }
    // Runs `steps` (script lines ending where the picture is to be taken), takes the picture and the
    // texts of one frame, and reads them.
    std::vector<Reading> Screen(const std::string& name, const std::string& steps,
                                std::vector<std::string> extra = {}) {
        const auto shot = std::filesystem::path(SCOUR_SHOTS_DIR) / ("contrast-" + name + ".png");
        const auto texts = folder.Path() / (name + ".json");
        std::filesystem::remove(shot);
        const auto script = folder.Write(name + ".txt", steps + "screenshot " + shot.string() + "\ntexts " +
                                                            texts.string() + "\nquit\n");
        std::vector<std::string> args{"--log-format", "plain", "--data-dir", (folder.Path() / "data").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), {"--input", script.string()});
        auto r = RunScour(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.err.find("info: texts: " + texts.string()), std::string::npos) << r.err;
        return ReadAll(shot, texts);
    }
    static void ExpectReadable(const std::vector<Reading>& readings, size_t atLeast) {
        EXPECT_GE(readings.size(), atLeast) << "texts found:\n" << Describe(readings);
        for (const Reading& r : readings) {
            EXPECT_GT(r.glyphPixels, 0) << "\"" << r.text << "\": none of its pixels shows its colour";
            EXPECT_GE(r.contrast, MIN_CONTRAST) << "\"" << r.text << "\" against what is round it";
        }
    }
    testing_support::TempFolder folder;
};

// A room with a pale wall (the camera's background) and three words over it: pale with nothing round
// it, the same pale with an outline, and on a dark panel. Only the first may fail.
constexpr const char* PALE_ROOM = R"({"objects": [
  {"name": "Main Camera", "transform": {"position": [0, 0, -5]},
   "components": [{"type": "Camera", "backgroundColor": [0.86, 0.84, 0.78, 1]}]},
  {"name": "Hud", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Pale", "transform": {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
      "pivot": [0.5, 1], "sizeDelta": [0, 200]},
     "components": [{"type": "Text", "text": "Pale", "fontSize": 80, "color": [1, 1, 1, 1],
                     "alignment": "MiddleCenter"}]},
    {"name": "Outlined", "transform": {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [1, 0.5],
      "sizeDelta": [0, 200]},
     "components": [{"type": "Text", "text": "Outlined", "fontSize": 80, "color": [1, 1, 1, 1],
                     "alignment": "MiddleCenter", "outlineWidth": 4, "outlineColor": [0.1, 0.1, 0.15, 1]}]},
    {"name": "Panel", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0],
      "pivot": [0.5, 0], "sizeDelta": [0, 200]},
     "components": [{"type": "Image", "color": [0.14, 0.17, 0.23, 1], "cornerRadius": 30}],
     "children": [{"name": "OnPanel", "transform": {"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       "components": [{"type": "Text", "text": "Small on a panel", "fontSize": 30, "color": [1, 1, 1, 1],
                       "alignment": "MiddleCenter"}]}]}
  ]}
]})";

TEST_F(TextContrast, APaleTextOnAPaleWallFailsAndAnOutlineOrAPanelMendsIt) {
    const auto assets = folder.CopyProjectAssets("assets", {"settings/tags.json", "settings/layers.json"});
    folder.Write("assets/scenes/Launch.json", PALE_ROOM);
    const std::vector<Reading> readings = Screen("pale-room", "wait 3\n", {"--assets", assets.string()});
    ASSERT_EQ(readings.size(), 3u) << Describe(readings);
    EXPECT_LT(readings[0].contrast, 2.0) << "white on the pale wall";
    EXPECT_GT(readings[0].glyphPixels, 500);
    EXPECT_GE(readings[1].contrast, MIN_CONTRAST) << "white with a dark outline";
    EXPECT_GE(readings[2].contrast, MIN_CONTRAST) << "white on the dark panel";
}

struct Screenful {
    const char* name;
    const char* steps;
    size_t texts;  // at least this many readable texts
    bool autoplay;
};

void PrintTo(const Screenful& s, std::ostream* os) {
    *os << s.name;
}

class EachScreen : public TextContrast, public ::testing::WithParamInterface<Screenful> {};

TEST_P(EachScreen, EveryTextReadsAgainstWhatIsBehindIt) {
    const Screenful& s = GetParam();
    std::vector<std::string> extra;
    if (s.autoplay) extra.insert(extra.end(), {"--autoplay", "--even-frames"});
    ExpectReadable(Screen(s.name, s.steps, extra), s.texts);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, EachScreen,
    ::testing::Values(Screenful{"title", "wait-state Main\nwait-seconds 1\n", 6, false},
                      Screenful{"shop", "wait-state Main\nclick-ui btnShop\nwait-seconds 1\n", 20, false},
                      Screenful{"sign", "wait-state Main\nclick-ui btnSign\nwait-seconds 1\n", 15, false},
                      Screenful{"settings", "wait-state Main\nclick-ui btnSetting\nwait-seconds 1\n", 3, false},
                      Screenful{"hud", "wait-state Main\nclick-ui btnStart\nwait-state Battle\nwait-seconds 1.5\n",
                                2, false},
                      // The spray can held over the flies of level 1's first job (the finger stays down).
                      Screenful{"hud_tool",
                                "wait-state Main\nclick-ui btnStart\nwait-state Battle\nwait-seconds 2.5\n"
                                "down 430 636\nwait 20\n",
                                2, false},
                      Screenful{"pause",
                                "wait-state Main\nclick-ui btnStart\nwait-state Battle\nwait-seconds 1.5\n"
                                "click-ui btnPause\nwait 60\n",
                                4, false},
                      Screenful{"result", "wait-state GameOver 180\nwait-seconds 0.45\n", 6, true}),
    [](const ::testing::TestParamInfo<Screenful>& info) { return std::string(info.param.name); });

// Every view of every level, reached as LevelViews reaches them (up, then down, left and front again).
struct LevelView {
    int level;
    int view;  // 0 up, 1 down, 2 left, 3 front
};

void PrintTo(const LevelView& v, std::ostream* os) {
    *os << "level " << v.level << " view " << v.view;
}

std::string LevelViewName(const ::testing::TestParamInfo<LevelView>& info) {
    static const char* const names[] = {"up", "down", "left", "front"};
    return "level" + std::to_string(info.param.level) + "_" + names[info.param.view];
}

class EachLevelView : public TextContrast, public ::testing::WithParamInterface<LevelView> {};

TEST_P(EachLevelView, EveryTextReadsInEveryViewOfEveryLevel) {
    const LevelView& v = GetParam();
    auto set = RunScour({"--data-dir", (folder.Path() / "data").string(), "prefs", "set", "level", "int",
                         std::to_string(v.level)});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    const char* clicks[] = {"click-ui Up\nwait 3\n", "click-ui Xia\nwait 3\n", "click-ui Zuo\nwait 3\n",
                            "click-ui You\nwait 3\n"};
    std::string steps = "wait-state Main\nclick-ui btnStart\nwait-state Battle\nwait-seconds 1.5\n";
    for (int i = 0; i <= v.view; ++i) steps += clicks[i];
    const char* names[] = {"up", "down", "left", "normal"};
    ExpectReadable(Screen("level" + std::to_string(v.level) + "-" + names[v.view], steps), 2);
}

INSTANTIATE_TEST_SUITE_P(Levels, EachLevelView,
                         ::testing::Values(LevelView{1, 0}, LevelView{1, 1}, LevelView{1, 2}, LevelView{1, 3},
                                           LevelView{2, 0}, LevelView{2, 1}, LevelView{2, 2}, LevelView{2, 3},
                                           LevelView{3, 0}, LevelView{3, 1}, LevelView{3, 2}, LevelView{3, 3}),
                         LevelViewName);

}  // namespace
