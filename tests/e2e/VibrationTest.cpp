// The phone buzzes for each dead fly and each finished stain (short) and for the win (long), and not at
// all once the settings' vibration switch is off: the built-in player's level 1, pulse by pulse.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"

namespace {

using nlohmann::json;
using testing_support::RunScour;

// How many flies and stains level 1's jobs clean, from its script.
int JobPulses(const std::filesystem::path& assets) {
    const json level = json::parse(testing_support::ReadAll(assets / "levels" / "Level_1.json"));
    int n = 0;
    for (const json& job : level["jobs"])
        if (job["hazard"] == "flies" || job["hazard"] == "stains") n += job["count"].get<int>();
    return n;
}

}  // namespace

TEST(Vibration, AShortPulsePerFlyAndStainAndALongOneForTheWinUnlessSwitchedOff) {
    const std::filesystem::path assets = std::filesystem::path(SCOUR_SOURCE_DIR) / "assets";
    const int jobs = JobPulses(assets);
    ASSERT_GT(jobs, 0);
    struct Case {
        const char* name;
        const char* stored;  // the switch as stored, or null: never set (on)
        std::vector<int> pulses;
    };
    std::vector<int> on(static_cast<size_t>(jobs), 40);
    on.push_back(200);
    const Case cases[] = {{"never set", nullptr, on}, {"switched on", "1", on}, {"switched off", "0", {}}};
    for (const Case& c : cases) {
        testing_support::TempFolder dir;
        const auto data = dir / "data";
        const auto trace = dir / "trace.jsonl";
        if (c.stored) {
            auto set = RunScour({"--data-dir", data.string(), "prefs", "set", "OpenVirate", "int", c.stored});
            ASSERT_EQ(set.exitCode, 0) << set.err;
        }
        auto r = RunScour({"--headless", "--autoplay", "--seed", "3", "--data-dir", data.string(), "--assets",
                           assets.string(), "--trace", trace.string()});
        ASSERT_EQ(r.exitCode, 0) << c.name << "\n" << r.err;
        std::vector<int> pulses;
        std::istringstream in(testing_support::ReadAll(trace));
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            const json e = json::parse(line);
            if (e["event"] == "vibrate") pulses.push_back(e["ms"].get<int>());
        }
        EXPECT_EQ(pulses, c.pulses) << c.name;
    }
}
