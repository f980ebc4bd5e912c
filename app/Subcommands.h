#pragma once
// The tool commands of the scour executable, besides running the game.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/tables/RowMap.h"

namespace app {

// scour tables [--as shop|sign|task] FILE...   (args: everything after "tables")
int RunTablesCommand(const std::vector<std::string>& args);
// scour prefs list|get KEY|set KEY TYPE VALUE|reset   (args: everything after "prefs", global flags removed)
int RunPrefsCommand(const std::vector<std::string>& args);
// scour analytics   (args: everything after "analytics", global flags removed)
int RunAnalyticsCommand(const std::vector<std::string>& args);
// scour check-level [N...]   (args: everything after "check-level", global flags removed)
int RunCheckLevelCommand(const std::vector<std::string>& args);

// The line scour tables prints for one row: {"row": KEY, "fields": {NAME: VALUE, ...}} in column order.
nlohmann::ordered_json TableRowJson(const std::string& key, const scour::RowMap& row);

}  // namespace app
