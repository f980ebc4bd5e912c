/*
 * Turns a web page's name and value pairs into an argument list like a command line's. Each pair
 * is checked against a fixed table; one that fails adds a line to errors and is skipped, while the
 * rest still count.
 */
#include "app/WebArguments.h"

#include <array>
#include <string_view>

namespace app {

namespace {

struct Allowed {
    std::string_view name;
    bool takesValue;
};

// The size must match the rows: a larger one leaves an entry with an empty name, which an empty
// parameter name would match.
constexpr std::array<Allowed, 10> ALLOWED{{
    {"autoplay", false},
    {"autoplay-levels", true},
    {"seed", true},
    {"frames", true},
    {"seconds", true},
    {"trace", true},
    {"log-level", true},
    {"log-format", true},
    {"help", false},
    {"version", false},
}};

}  // namespace

std::vector<std::string> WebArguments(const std::vector<std::pair<std::string, std::string>>& pairs,
                                      std::vector<std::string>& errors) {
    std::vector<std::string> args{"scour"};
    bool autoplay = false, levels = false;
    for (const auto& [name, value] : pairs) {
        const Allowed* found = nullptr;
        for (const Allowed& a : ALLOWED)
            if (a.name == name) found = &a;
        if (!found) {
            errors.push_back("error: the page's parameter '" + name + "' is not one the browser build takes; left out");
            continue;
        }
        if (found->takesValue && value.empty()) {
            errors.push_back("error: the page's parameter '" + name + "' needs a value; left out");
            continue;
        }
        // A flag may come bare or as 1 or true; autoplay=0 is reported and left out, not read as
        // off.
        if (!found->takesValue && !value.empty() && value != "1" && value != "true") {
            errors.push_back("error: the page's parameter '" + name + "' takes no value; left out");
            continue;
        }
        if (name == "trace" && value != "console") {
            errors.push_back("error: the page's parameter 'trace' can only be 'console'; left out");
            continue;
        }
        // Reached only by pairs that passed the checks, so a rejected autoplay-levels does not
        // bring in --autoplay below.
        autoplay = autoplay || name == "autoplay";
        levels = levels || name == "autoplay-levels";
        // Name and value become separate elements: seed=7 gives --seed, then 7. Repeated names are
        // each added, in page order.
        args.push_back("--" + name);
        // Emscripten's own file for the console: each line a console line.
        if (found->takesValue) args.push_back(name == "trace" ? "/dev/stdout" : value);
    }
    // Asking for a number of levels asks for the built-in player.
    if (levels && !autoplay) args.push_back("--autoplay");
    return args;
}

}  // namespace app
