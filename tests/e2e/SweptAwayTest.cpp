// A person swipes the mop hard across the rubbish: the pieces fly past the edge of the view, into a wall
// or under a worktop, where the mop (which follows the pointer, and the pointer stays on the screen)
// could never get behind them. The level must still be winnable: each script below plays the level as a
// person might up to the swipes, then the built-in player takes over and has to win it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::RunScour;

struct Swipes {
    int level;
    const char* what;
    const char* script;
};

// Screen pixels with y up on the default 720x1280 screen. Level 1: the insecticide dragged over the
// flies, then the mop swept hard east at the dead flies (they hit the east wall, off the Left view) and
// back west. Level 2: the mop swept east across the carton, slowly enough to push (1.5 m/s), then fast
// (the pieces end by the east wall, off the Down view). Level 3: the mop pushed on west through the pieces
// on the counter, into its lip, twice (they are squeezed over it onto the bench below).
const Swipes SWIPES[] = {
    {1, "dead flies swept hard east and back",
     "wait-state Main\nwait 45\nclick-ui btnStart\nwait 150\n"
     "drag 380 560 560 560 40\ndrag 560 600 380 600 40\ndrag 380 640 560 640 40\ndrag 560 680 380 680 40\n"
     "drag 380 720 560 720 40\ndrag 560 760 380 760 40\ndrag 380 800 560 800 40\ndrag 560 840 380 840 40\n"
     "wait 30\ndrag 380 840 150 770 30\nwait 10\ndrag 150 770 719 775 6\nwait 90\ndrag 719 775 60 760 6\n"
     "wait 90\n"},
    {2, "carton and paper swept east, then fast",
     "wait-state Main\nwait 45\nclick-ui btnStart\nwait 150\n"
     "drag 100 700 719 700 40\nwait 90\ndrag 100 690 719 690 12\nwait 120\n"},
    {3, "cup and peel pushed on into the counter's lip",
     "wait-state Main\nwait 45\nclick-ui btnStart\nwait 150\n"
     "drag 506 1025 560 1060 20\nwait 5\ndrag 560 1060 200 1060 60\nwait 5\n"
     "drag 200 1060 560 1050 20\nwait 5\ndrag 560 1050 200 1050 60\nwait 120\n"},
};

TEST(SweptAway, AfterHardSwipesOfTheMopTheLevelCanStillBeWon) {
    const std::filesystem::path assets = std::filesystem::path(SCOUR_SOURCE_DIR) / "assets";
    for (const Swipes& s : SWIPES) {
        SCOPED_TRACE("level " + std::to_string(s.level) + ": " + s.what);
        testing_support::TempFolder dir;
        const std::string data = (dir / "data").string();
        auto set = RunScour({"--data-dir", data, "prefs", "set", "level", "int", std::to_string(s.level)});
        ASSERT_EQ(set.exitCode, 0) << set.err;
        const auto script = dir.Write("swipes.txt", s.script);
        auto r = RunScour({"--headless", "--autoplay", "--seconds", "300", "--input", script.string(),
                           "--log-format", "plain", "--log-level", "debug", "--data-dir", data, "--assets",
                           assets.string()});
        EXPECT_EQ(r.exitCode, 0) << r.err.substr(r.err.size() > 4000 ? r.err.size() - 4000 : 0);
        bool won = false;
        for (const auto& l : r.ErrLines()) {
            EXPECT_NE(l.rfind("error:", 0), 0u) << l;
            won = won || l == "info: autoplay: won 1 level(s)";
        }
        EXPECT_TRUE(won);
    }
}

}  // namespace
