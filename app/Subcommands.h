#pragma once
// The tool commands of the scour executable, besides running the game.
#include <string>
#include <vector>

namespace app {

// scour tables [--as shop|sign|task] FILE...   (args: everything after "tables")
int RunTablesCommand(const std::vector<std::string>& args);
// scour prefs list|get KEY|set KEY TYPE VALUE|reset   (args: everything after "prefs", global flags removed)
int RunPrefsCommand(const std::vector<std::string>& args);

}  // namespace app
