// The page's URL parameters as the browser build's command line: the flags that change how a run plays
// are taken, bare or with their values; anything that would name a file or a folder, or is unknown,
// is an error line and left out.
#include "app/WebArguments.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using Pairs = std::vector<std::pair<std::string, std::string>>;
using Args = std::vector<std::string>;

TEST(WebArguments, TakesThePlayingFlagsAndLeavesOutFilesFoldersAndUnknowns) {
    struct Case {
        const char* name;
        Pairs pairs;
        Args args;  // after the program's name
        size_t errors;
    };
    const Case cases[] = {
        {"the autoplay link",
         {{"autoplay-levels", "1"}, {"seed", "3"}, {"trace", "console"}},
         {"--autoplay-levels", "1", "--seed", "3", "--trace", "/dev/stdout", "--autoplay"},
         0},
        {"a bare flag and a flag set to 1", {{"autoplay", ""}, {"help", "1"}}, {"--autoplay", "--help"}, 0},
        {"autoplay given leaves no second one", {{"autoplay", ""}, {"autoplay-levels", "2"}},
         {"--autoplay", "--autoplay-levels", "2"}, 0},
        {"a trace into a file would overwrite the player's store", {{"trace", "/data/prefs.db"}}, {}, 1},
        {"folders stay the page's own", {{"data-dir", "/tmp"}, {"assets", "/x"}, {"input", "/data/a"}}, {}, 3},
        {"unknown and tool words", {{"prefs", ""}, {"headless", ""}, {"screenshot", "a.png"}}, {}, 3},
        {"a value missing, or one for a bare flag", {{"seed", ""}, {"autoplay", "yes"}}, {}, 2},
        {"values are passed as they are, for the command line to check", {{"frames", "-5"}},
         {"--frames", "-5"}, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        Args expected{"scour"};
        expected.insert(expected.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(app::WebArguments(c.pairs, errors), expected) << c.name;
        EXPECT_EQ(errors.size(), c.errors) << c.name;
        for (const std::string& e : errors) EXPECT_EQ(e.rfind("error: ", 0), 0u) << e;
    }
}
