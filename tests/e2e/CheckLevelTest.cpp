// scour check-level, the level designers' checker, on the shipped levels and on broken ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cstring>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/ImageCodec.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"

namespace {

using nlohmann::json;
using testing_support::RunScour;

// A copy of the shipped assets a test may break (the sounds, which the checker does not read, are left out).
void CopyAssets(const std::filesystem::path& to) {
    // The source tree is only read here; a test writes its fault into the copy, so the shipped
    // files stay as they are for the other tests.
    const auto from = std::filesystem::path(SCOUR_SOURCE_DIR) / "assets";
    // Without the recursive option only the files directly inside each folder would be copied, not
    // its subfolders such as Prefab/Enviroment. Nothing allows overwriting, so the copy throws if
    // a file is already in the target: call this before writing a broken file there, not after.
    for (const char* folder : {"Prefab", "scenes", "settings", "textures", "refdata", "ui", "levels"})
        std::filesystem::copy(from / folder, to / folder, std::filesystem::copy_options::recursive);
}

// The object at a path of names under the environment template's root ("Level_1/Hazards/Can").
json& Child(json& root, const std::vector<std::string>& names) {
    // A pointer walks down the tree because a json reference cannot be moved to another node:
    // assigning to it would overwrite the node itself.
    json* at = &root;
    for (const std::string& name : names) {
        // Starting from null at each step lets a missing name be told from a found one. If
        // siblings share a name, the last one wins, since the search does not stop at the first
        // match.
        json* found = nullptr;
        // On an object without "children" the non-const operator[] adds a null entry, and looping
        // over null does nothing, so a childless object ends in the exception below.
        for (json& c : (*at)["children"])
            if (c["name"] == name) found = &c;
        // A name that no longer exists in the template fails the test with that name in the
        // message, instead of letting a case edit some other object.
        if (!found) throw std::runtime_error("no object " + name);
        at = found;
    }
    // The result refers into root's own tree, so an edit through it shows when root is dumped. It
    // holds only while root lives and the arrays on the path keep their elements in place.
    return *at;
}

// check-level on level 1 of a copy of the assets.
testing_support::ProcessResult CheckLevelOne(const testing_support::TempFolder& assets) {
    // The plain log format matters: it gives the "error: " line starts that ErrorLines looks for.
    // The two global options stand before the command name, and the level number after it.
    return RunScour({"--log-format", "plain", "--assets", assets.Path().string(), "check-level", "1"});
}

// Picks out the lines of standard error that start with "error: ", keeping the prefix and their
// order. Other log lines are dropped, so the size of the result is the number of reported errors
// and the tests can hold the checker to exactly one.
std::vector<std::string> ErrorLines(const testing_support::ProcessResult& r) {
    std::vector<std::string> errors;
    // Searching backwards from position 0 can match only at the start of the line, so an "error: "
    // further in does not count.
    for (const std::string& l : r.ErrLines())
        if (l.rfind("error: ", 0) == 0) errors.push_back(l);
    return errors;
}

// With neither a level number nor --assets, the command checks each level it finds in its default
// assets. The expected output is compared whole, so adding a level to the game or changing the
// order of the lines means changing this test.
TEST(CheckLevel, TheShippedLevelsPass) {
    auto r = RunScour({"--log-format", "plain", "check-level"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Level_1: ok\nLevel_2: ok\nLevel_3: ok\n");
}

// Puts faults of many kinds into two levels and runs the command once, which shows that the
// checker goes on after a first error, both within a level and from one level to the next.
TEST(CheckLevel, EveryProblemIsAnErrorLineAndTheCommandFails) {
    // The folder is put together by hand instead of with CopyAssets, so that the scenes and
    // templates hold nothing but what is written below.
    testing_support::TempFolder assets;
    // The tags, layers and level scripts are the shipped ones. The numbers 5, 3 and 2 and the
    // spray can's placement in the expected errors come from the level 1 script, so editing that
    // script can change them.
    assets.CopyProjectAssets(".", {"settings/tags.json", "settings/layers.json", "levels/Level_1.json", "levels/Level_2.json"});
    // Level 1: a start-up object in the scene; the front view inactive, the up view missing, the down
    // view active and without a camera, the left view turned away from where the script puts the spray
    // can, and no stains, flies or rubbish in the room. Level 2: no
    // environment at all.
    assets.Write("scenes/Level_1.json",
                 R"({"objects": [{"name": "Boot", "components": [{"type": "Launch"}]}]})");
    // DownCa has no "active" key and is still expected to be reported as active at start, so a
    // left-out key counts as active. LeftCa is inactive and has a camera, which leaves its half
    // turn about y as its fault.
    assets.Write("Prefab/Enviroment/Level_1.json",
                 R"({"name": "Level_1", "children": [{"name": "Level_1", "children": [
        {"name": "NormalCa", "active": false, "components": [{"type": "Camera"}]},
        {"name": "LeftCa", "active": false, "transform": {"rotation": [0, 180, 0]},
         "components": [{"type": "Camera"}]},
        {"name": "DownCa"}]}]})");
    // The scene of level 2 exists and is well formed, so what is wrong with that level is its
    // absent template.
    assets.Write("scenes/Level_2.json", R"({"objects": []})");
    auto r = RunScour({"--log-format", "plain", "--assets", assets.Path().string(), "check-level", "1", "2"});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    // Standard output carries only the "ok" lines, so it must be empty when both levels fail.
    EXPECT_EQ(r.out, "") << "no level passes";
    // Each text is looked for anywhere in the error output, so further error lines do not fail
    // this test. The tests below are the ones that count errors.
    for (const char* line :
         {"Boot has a Launch", "Level_1/NormalCa must be active at start", "no view object Level_1/UpCa",
          "Level_1/DownCa has no Camera", "Level_1/DownCa must be inactive at start",
          "Prefab/Enviroment/Level_2: no environment template",
          "0 stains, 0 flies and 0 pieces of rubbish; the level's script cleans exactly 5, 3 and 2",
          "Shachongji(Clone) in LeftCa (handed over by the script) at (0.002, -0.828, 1.646) is not in front "
          "of "
          "the view's camera"})
        EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
}

// Each case breaks one object of level 1 in a copy of the shipped assets: the checker reports exactly one
// error line, naming the level's template, the object and the rule it breaks.
TEST(CheckLevel, ObjectsThatCannotBeSeenReachedOrCleanedAreReportedOncePerObject) {
    // One row of the table: an object, how to spoil it, and the error expected. The rows are data
    // only; the loop below does the copying, breaking and checking in the same way for each.
    struct Case {
        // Printed with a failed expectation, because the rows share the same lines of checks and
        // could not be told apart otherwise.
        const char* what;
        // The path starts below the template's root, whose child is again called Level_1.
        // {"Level_1", "Hazards", "Can"} therefore goes down three steps, the first of them from
        // the root to that child.
        std::vector<std::string> object;
        // Gets the object found by Child and changes it in place. Some rows pick a component by
        // its index, such as components[3] for the Stain of Wall, so they depend on the order of
        // the components in the shipped template.
        std::function<void(json&)> breakIt;
        const char* line;  // the start of the one error line
    } cases[] = {
        {"a stain of scale 0", {"Level_1", "Hazards", "Foot"},
         [](json& o) { o["transform"]["scale"] = 0; },
         "error: Prefab/Enviroment/Level_1: Foot: its scale (0, 0, 0) is 0 on x, y, z: it cannot be seen or "
         "touched"},
        {"a stain flat on one axis", {"Level_1", "Hazards", "People"},
         [](json& o) { o["transform"]["scale"] = {0.42, 0.0, 1.0}; },
         "error: Prefab/Enviroment/Level_1: People: its scale (0.42, 0, 1) is 0 on y"},
        {"rubbish at 1e38", {"Level_1", "Hazards", "Can"},
         [](json& o) { o["transform"]["position"] = {1e38, 0.0, 12.72}; },
         "error: Prefab/Enviroment/Level_1: Can: its position (1e+38, 0, 12.72) is farther than 1000 m from "
         "the origin, outside any room"},
        {"a wall at 1e38 (the room does not stretch to it)", {"Level_1", "Room", "WallEast"},
         [](json& o) { o["transform"]["position"] = {-12.1, 1.5, 1e38}; },
         "error: Prefab/Enviroment/Level_1: WallEast: its position (-12.1, 1.5, 1e+38) is farther than 1000 m"},
        {"a fly outside the room", {"Level_1", "Hazards", "fly (1)"},
         [](json& o) { o["transform"]["position"] = {-13.56, 0.0, 40.0}; },
         "error: Prefab/Enviroment/Level_1: fly (1): its position (-13.56, 0, 40) is outside the room, which "
         "spans (-15.2, -0.1, 8.6) to (-12, 3.1, 13.8"},
        {"a camera outside the room", {"Level_1", "NormalCa"},
         [](json& o) { o["transform"]["position"] = {-12.65, 9.0, 9.2}; },
         "error: Prefab/Enviroment/Level_1: NormalCa: its position (-12.65, 9, 9.2) is outside the room"},
        {"a degenerate mesh", {"Level_1", "Hazards", "Wall"},
         [](json& o) {
             // All four points lie on the x axis. Triangle 0, 1, 2 has its corners at x = 0, 0.5
             // and 1, which is a line, and triangle 1, 2, 3 uses the point (1, 0, 0) twice. The
             // vertex and index counts stay valid, so the missing area is the fault that is left
             // to report.
             o["components"][0] = {{"type", "MeshFilter"},
                                   {"vertices", {{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}, {1, 0, 0}}},
                                   {"uv", {{0, 0}, {1, 0}, {1, 1}, {1, 1}}},
                                   {"triangles", {0, 1, 2, 1, 2, 3}}};
         },
         "error: Prefab/Enviroment/Level_1: Wall: its mesh has no area (every triangle is a line or a point)"},
        {"rubbish sunk into the floor", {"Level_1", "Hazards", "Can"},
         [](json& o) { o["transform"]["position"] = {-12.6, -0.05, 12.72}; },
         "error: Prefab/Enviroment/Level_1: Can: its lowest point (-12.6, -0.05, 12.72) is inside Floor of the "
         "room"},
        {"rubbish inside the counter", {"Level_1", "Hazards", "Can"},
         [](json& o) { o["transform"]["position"] = {-13.5, 0.3, 12.95}; },
         "error: Prefab/Enviroment/Level_1: Can: its lowest point (-13.5, 0.3, 12.95) is inside CounterBase"},
        {"rubbish under the floor", {"Level_1", "Hazards", "Paper"},
         [](json& o) { o["transform"]["position"] = {-12.85, -0.13, 12.6}; },
         "error: Prefab/Enviroment/Level_1: Paper: nothing of the room is under its lowest point"},
        {"rubbish on the floor but out of every view's mop's reach (under the worktop)",
         {"Level_1", "Hazards", "Paper"}, [](json& o) { o["transform"]["position"] = {-13.6, 0.0, 12.6}; },
         "error: Prefab/Enviroment/Level_1: Paper: starts at (-13.600, 0.000, 12.600), outside the reach areas of "
         "every rubbish job's view"},
        {"a dead fly's spot beside the Left view's reach", {"Level_1", "Hazards", "fly"},
         [](json& o) { o["transform"]["position"] = {-14.3, 0.0, 12.1}; },
         "error: Prefab/Enviroment/Level_1: fly: starts at (-14.300, 0.000, 12.100), outside the reach areas"},
        {"a stain that can never be clean", {"Level_1", "Hazards", "Wall"},
         [](json& o) { o["components"][3]["percent"] = 1.0; },
         "error: Prefab/Enviroment/Level_1: Wall: its Stain share 1 must be from 0 to below 1"},
        {"a stain beside the room, over nothing", {"Level_1", "Hazards", "Floor"},
         [](json& o) { o["transform"]["position"] = {-15.22, 0.004, 11.9}; },
         "error: Prefab/Enviroment/Level_1: Floor: nothing of the room is under its lowest point"},
    };
    // The template is read from the source tree, not from a copy, so one path serves all the rows.
    const auto shipped = std::filesystem::path(SCOUR_SOURCE_DIR) / "assets/Prefab/Enviroment/Level_1.json";
    for (const Case& c : cases) {
        // A new folder for each row keeps the faults apart; in a shared one the errors of earlier
        // rows would add up and break the count of one.
        testing_support::TempFolder assets;
        CopyAssets(assets.Path());
        // Parsed again for each row, since the row's function changes the tree it is given.
        json env = json::parse(testing_support::ReadAll(shipped));
        c.breakIt(Child(env, c.object));
        // Replaces the template that CopyAssets has just put there, so the copy has to come first.
        assets.Write("Prefab/Enviroment/Level_1.json", env.dump(2));
        auto r = CheckLevelOne(assets);
        EXPECT_EQ(r.exitCode, 1) << c.what << "\n" << r.err;
        // Level 1 is the only level asked for, so with an error in it there is no "ok" line at
        // all.
        EXPECT_EQ(r.out, "") << c.what;
        const std::vector<std::string> errors = ErrorLines(r);
        // A single fault can break several rules at once: a stain of scale 0 also has no size to
        // touch. Exactly one line is the rule held to here. The assertion also guards errors[0]
        // below, and ends the whole test, so later rows do not run after it fails.
        ASSERT_EQ(errors.size(), 1u) << c.what << "\n" << r.err;
        // Only the start of the line is compared, which lets a row stop where the rest does not
        // matter. The row of the fly outside the room ends inside a number, at "13.8", and leaves
        // the further digits open.
        EXPECT_EQ(errors[0].rfind(c.line, 0), 0u) << c.what << "\n" << errors[0];
    }
}

// Each case replaces level 1's wall stain picture in a copy of the shipped assets: the checker reports
// exactly one error line, naming the level's template, the stain and the rule.
TEST(CheckLevel, StainPicturesThatShowTheirQuadOrGoInOneStrokeAreReported) {
    const auto shipped = std::filesystem::path(SCOUR_SOURCE_DIR) / "assets/textures/Level_1/Wall.png";
    // The string holds the raw bytes of the PNG. The span made from it below owns nothing, so the
    // string must live through the decoding.
    const std::string bytes = testing_support::ReadAll(shipped);
    const auto image = engine::ImageCodec::Decode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    // The pictures below are made from the decoded image, so without one the test has to stop
    // here.
    ASSERT_TRUE(image) << shipped;
    // Used as the width and as the height in the loops below, so the stain picture must be square.
    const int side = image->width;
    // Gives access to the fourth byte, the alpha, of a pixel in rows of four bytes each. In a
    // picture 64 wide, pixel (1, 1) has it at (1 * 64 + 1) * 4 + 3 = 263. The reference return
    // type is what lets the cases assign to it. There is no range check, so x and y must lie
    // inside the picture.
    auto alpha = [](engine::DecodedImage& im, int x, int y) -> uint8_t& {
        return im.rgba[(static_cast<size_t>(y) * im.width + x) * 4 + 3];
    };
    struct Case {
        const char* what;
        // Makes the picture when the loop calls it, not when the table is built. It refers to the
        // image, the side and the alpha helper by reference, which is fine as long as they stay
        // declared above the table.
        std::function<engine::DecodedImage()> picture;
        const char* line;
    } cases[] = {
        {"the shipped picture shrunk to 64 x 64",
         [&] {
             // Small enough that the brush named in the expected error, 100 px, is wider than the
             // whole picture, so one stroke takes all of it.
             engine::DecodedImage small{64, 64, std::vector<uint8_t>(64 * 64 * 4)};
             // Takes one pixel in every step and does no averaging. With a side of 512 the step
             // would be 8, and the small picture's pixel (3, 2) would come from (24, 16). The side
             // must be at least 64, or the step is 0 and each pixel is a copy of the first.
             const int step = side / 64;
             for (int y = 0; y < 64; ++y)
                 for (int x = 0; x < 64; ++x)
                     std::memcpy(&small.rgba[(static_cast<size_t>(y) * 64 + x) * 4],
                                 &image->rgba[(static_cast<size_t>(y * step) * side + x * step) * 4], 4);
             return small;
         },
         "error: Prefab/Enviroment/Level_1: Wall: one stroke of the 100 px brush wipes 1.00 of its texture (64x64)"},
        {"a pale square under the stain (alpha 15/255 all round)",
         [&] {
             // A copy, because the next case starts from the unchanged picture again.
             engine::DecodedImage pale = *image;
             // Lifts faint pixels without weakening strong ones: an alpha of 0 becomes 15 while
             // 200 stays 200. The stain itself looks as before, but the clear area round it
             // becomes visible up to the edges.
             for (int y = 0; y < side; ++y)
                 for (int x = 0; x < side; ++x) alpha(pale, x, y) = std::max<uint8_t>(alpha(pale, x, y), 15);
             return pale;
         },
         "error: Prefab/Enviroment/Level_1: Wall: its texture shows a quad"},
        {"one corner pixel of alpha 3/255",
         [&] {
             engine::DecodedImage corner = *image;
             // One faint pixel at the end of the first row is enough. The expected count of 1 also
             // shows that no other pixel of the shipped picture is counted.
             alpha(corner, side - 1, 0) = 3;
             return corner;
         },
         "error: Prefab/Enviroment/Level_1: Wall: its texture shows a quad (1 pixels"},
    };
    for (const Case& c : cases) {
        testing_support::TempFolder assets;
        CopyAssets(assets.Path());
        const engine::DecodedImage pic = c.picture();
        const std::vector<uint8_t> png = engine::ImageCodec::EncodePng(pic.rgba.data(), pic.width, pic.height);
        // An empty result means that the encoding failed. Writing it out would test an unreadable
        // file instead of the rule.
        ASSERT_FALSE(png.empty()) << c.what;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the checker starts. Binary mode keeps the bytes from being changed as text on
        // platforms that do so.
        std::ofstream(assets.Path() / "textures/Level_1/Wall.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        auto r = CheckLevelOne(assets);
        EXPECT_EQ(r.exitCode, 1) << c.what << "\n" << r.err;
        const std::vector<std::string> errors = ErrorLines(r);
        ASSERT_EQ(errors.size(), 1u) << c.what << "\n" << r.err;
        EXPECT_EQ(errors[0].rfind(c.line, 0), 0u) << c.what << "\n" << errors[0];
    }
}

// What a player sees and touches on the 720x1280 screen: a control over a stain the job works, a button
// smaller than a finger, a tool held so that it works away from the finger, a tool without its working
// point. Each is one kind of error line naming the level, the view, the object and the rule.
TEST(CheckLevel, WhatCoversReachesOrMissesTheFingerIsReportedByLevelViewAndObject) {
    // Unlike the table of broken objects above, a row here names the file it spoils, because the
    // faults lie in the HUD, the level script and a tool as well as in the room.
    struct Case {
        const char* what;
        const char* file;  // under the assets folder
        // Gets the whole parsed document, and finds its own way to the part it changes.
        std::function<void(json&)> breakIt;
        const char* line;  // every error line starts so
        bool one;          // and there is exactly one
    } cases[] = {
        {"the left-view button moved over the up view's wall stain", "ui/Win_BattleWindow.json",
         [](json& hud) {
             // Has to be a reference: with a plain json the three assignments would change a copy
             // and the HUD would be written back unbroken.
             json& t = Child(hud, {"Root", "Zuo"})["transform"];
             t["anchorMin"] = {0, 0}, t["anchorMax"] = {0, 0}, t["position"] = {340, 740, 0};
         },
         "error: Prefab/Enviroment/Level_1: Level_1, Up view: Wall: the HUD's \"Zuo\" covers it", true},
        {"a down button of 60 x 60 px", "ui/Win_BattleWindow.json",
         [](json& hud) { Child(hud, {"Root", "Xia"})["transform"]["sizeDelta"] = {60, 60}; },
         "error: ui/Win_BattleWindow: Root/Xia is 60x60 px, smaller than a finger (88x88)", true},
        {"the kettle held the default way in the up view", "levels/Level_1.json",
         [](json& script) { script["placements"]["handedOver"]["kettle"]["Up"]["rotation"] = "default"; },
         "error: Prefab/Enviroment/Level_1: Level_1, Up view: ", false},
        {"a mop without its working point", "Prefab/Tool/saozhou.json",
         [](json& mop) {
             auto& kids = mop["children"];
             // remove_if moves the children to be kept to the front and erase cuts off what is
             // left behind them. The predicate reads a const json, whose operator[] needs the key
             // to exist, so each child of the mop must have a name.
             kids.erase(std::remove_if(kids.begin(), kids.end(), [](const json& c) { return c["name"] == "WorkPoint"; }),
                        kids.end());
         },
         "error: Prefab/Tool/saozhou: no child \"WorkPoint\"", true},
    };
    for (const Case& c : cases) {
        testing_support::TempFolder assets;
        CopyAssets(assets.Path());
        // Read from the fresh copy, which still equals the shipped file at this point, and written
        // back under the same name.
        json doc = json::parse(testing_support::ReadAll(assets.Path() / c.file));
        c.breakIt(doc);
        assets.Write(c.file, doc.dump(2));
        auto r = CheckLevelOne(assets);
        EXPECT_EQ(r.exitCode, 1) << c.what << "\n" << r.err;
        const std::vector<std::string> errors = ErrorLines(r);
        // Without an error line the loop over the errors would have nothing to check and would
        // pass.
        ASSERT_FALSE(errors.empty()) << c.what;
        // The badly held kettle may be reported for more than one hazard of the view, so its row
        // leaves the number open. Each line must still start as expected, which keeps unrelated
        // errors out.
        if (c.one) {
            EXPECT_EQ(errors.size(), 1u) << c.what << "\n" << r.err;
        }
        for (const std::string& e : errors) EXPECT_EQ(e.rfind(c.line, 0), 0u) << c.what << "\n" << e;
    }
}

// The report of the shipped levels: every hazard of every view has a pointer that reaches it with each of
// its tools, on the screen and off every control; no hazard lies under a control; every stain takes
// several strokes.
TEST(CheckLevel, TheReportGivesEveryHazardAReachingPointerOffTheControls) {
    testing_support::TempFolder out;
    const auto file = out.Path() / "report.jsonl";
    // No level number is given, so one report covers all the levels. The report goes to a file of
    // its own and does not mix with the "ok" lines.
    auto r = RunScour({"--log-format", "plain", "check-level", "--report", file.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A rectangle in screen pixels. The checks below take x0 and y0 as the lower bounds and x1 and
    // y1 as the upper ones.
    struct Box {
        double x0, y0, x1, y1;
    };
    auto box = [](const json& j) { return Box{j[0], j[1], j[2], j[3]}; };
    std::map<std::string, std::vector<Box>> controls;            // by level and view
    std::map<std::string, std::set<std::string>> reached;        // level/view/name -> tools
    // Collected first and checked after the loop, since a hazard's reach lines may stand anywhere
    // in the report.
    std::vector<std::pair<std::string, Box>> hazards;            // level/view/name
    std::map<std::string, std::string> kindOf;                   // level/view/name -> "stain", ...
    int strokes = 0;
    std::ifstream in(file);
    std::string line;
    // The report is read as one JSON object a line; a line that does not parse throws and so fails
    // the test.
    while (std::getline(in, line)) {
        const json j = json::parse(line);
        // Gives keys such as "Level_1/Up/Wall". A line without one of the three fields gets an
        // empty part instead of an exception, while "kind" is expected on each line.
        const std::string key = j.value("level", "") + "/" + j.value("view", "") + "/" + j.value("name", "");
        const std::string kind = j["kind"];
        if (kind == "control") controls[j.value("level", "") + "/" + j.value("view", "")].push_back(box(j["rect"]));
        if (kind == "hazard") hazards.emplace_back(key, box(j["rect"]));
        // A share of at most 0.15 means that six strokes wipe no more than 0.90 of a stain, so at
        // least seven are needed.
        if (kind == "stroke") {
            ++strokes;
            EXPECT_LE(j["share"].get<double>(), 0.15) << line;
        }
        if (kind == "reach") {
            // A set, so a tool that is reported more than once for a hazard counts once.
            reached[key].insert(j["tool"].get<std::string>());
            const double x = j["pointer"][0], y = j["pointer"][1];
            EXPECT_TRUE(x >= 0 && x <= 720 && y >= 0 && y <= 1280) << line;
            // Compares with the controls read so far, so a view's control lines must come before
            // its reach lines. Here the edge of a control counts as part of it.
            for (const Box& c : controls[j.value("level", "") + "/" + j.value("view", "")])
                EXPECT_FALSE(x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1) << "on a control: " << line;
            // The working point of the tool may be at most 48 px from the finger, measured in a
            // straight line: offsets of 36 and 27 px give 45 and pass, 30 and 40 give 50 and fail.
            const double wx = j["work"][0], wy = j["work"][1];
            EXPECT_LE(std::hypot(wx - x, wy - y), 48.0) << line;
        }
    }
    EXPECT_EQ(strokes, 12) << "one stroke line per stain of the three levels";
    // Keeps the loop below from passing on an empty or nearly empty report.
    ASSERT_GE(hazards.size(), 20u);
    for (const auto& [key, h] : hazards) {
        // Looking up a key that had no reach line creates an empty set, which then fails here with
        // the hazard's name.
        EXPECT_FALSE(reached[key].empty()) << "no reach for " << key;
        // Cuts off the name: "Level_1/Up/Wall" becomes "Level_1/Up", the key of the controls. This
        // works as long as the names of hazards hold no slash.
        const std::string levelView = key.substr(0, key.rfind('/'));
        // Two boxes overlap when they do so on both axes. The comparisons are strict, so a hazard
        // that only touches the edge of a control is allowed.
        for (const Box& c : controls[levelView])
            EXPECT_FALSE(h.x0 < c.x1 && c.x0 < h.x1 && h.y0 < c.y1 && c.y0 < h.y1) << key << " under a control";
    }
    // A stain is soaked with the kettle and rubbed with the sponge; both must reach it.
    EXPECT_EQ(reached["Level_1/Up/Wall"], (std::set<std::string>{"kettle", "sponge"}));
    // The sets are compared whole, so a tool too many fails just as a missing one does.
    EXPECT_EQ(reached["Level_1/Left/fly"], (std::set<std::string>{"spray"}));
    EXPECT_EQ(reached["Level_2/Down/Carton"], (std::set<std::string>{"mop"}));
}

// check-level --help says what is checked, where the files are and what the exit status means.
TEST(CheckLevel, HelpSaysWhatIsCheckedAndTheExitStatus) {
    for (const char* flag : {"--help", "-h"}) {
        auto r = RunScour({"check-level", flag});
        EXPECT_EQ(r.exitCode, 0) << flag;
        // Help that was asked for is a result, not an error, so it goes to standard output alone.
        EXPECT_EQ(r.err, "");
        // Two of the texts contain a line break, so they hold the help to its wrapping too:
        // reflowing those paragraphs means changing them here.
        for (const char* part :
             {"usage: scour check-level [--report FILE] [N...]\n", "assets/scenes/Level_N.json",
              "assets/Prefab/Enviroment/Level_N.json", "--assets", "view cameras", "no scale of 0",
              "meshes with area", "under\n    the floor", "no control of the HUD over a hazard", "at most 48 px from the finger",
              "--report FILE writes one JSON object a line", "\"Level_N: ok\"", "Exit status: 0 when every level is ok; 1",
              "2 for a bad\ncommand line"})
            EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
    }
}

// Status 2 sets a mistyped command line apart from status 1, which means that a level has errors.
TEST(CheckLevel, ABadLevelNumberOrAnUnknownCommandIsAUsageError) {
    // Covers the number just below the first level, a word, and a negative number, which must be
    // refused as a level number and not taken for an unknown option.
    for (const char* bad : {"0", "two", "-3"}) {
        auto r = RunScour({"check-level", bad});
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.err.find("expected a level number"), std::string::npos) << r.err;
    }
    auto r = RunScour({"check-levels", "--help"});
    EXPECT_EQ(r.exitCode, 2) << "--help does not hide a mistyped command";
    EXPECT_NE(r.err.find("unknown command 'check-levels'"), std::string::npos) << r.err;
}

}  // namespace
