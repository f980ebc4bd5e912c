#pragma once
// The page's URL parameters as the game's command line (`?autoplay-levels=1&seed=3&trace=console` is
// `--autoplay-levels 1 --seed 3 --trace console`). Anyone can send a link, so only the flags that
// change how this run plays are taken, and none that names a file: `trace` goes to the console only,
// and the data and assets folders stay the page's own. Anything else is an error line and left out.
#include <string>
#include <utility>
#include <vector>

namespace app {

// The command line for `pairs` (name, value; an empty value is a bare flag), with the program name
// first; `errors` gets one line per parameter left out.
std::vector<std::string> WebArguments(const std::vector<std::pair<std::string, std::string>>& pairs,
                                      std::vector<std::string>& errors);

}  // namespace app
