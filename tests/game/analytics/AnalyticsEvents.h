#pragma once
// The analytics client's events file of the test's data folder, one JSON object per line.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/analytics/ServiceAnalyticsClient.h"

namespace scour::test {

inline std::vector<nlohmann::json> ReadEvents() {
    std::vector<nlohmann::json> out;
    std::ifstream in(ServiceAnalyticsClient::EventsFile());
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

// "start 1", "complete 2 score 0", "design shop": what each event says, without time and user.
inline std::vector<std::string> EventTexts() {
    std::vector<std::string> out;
    for (const auto& e : ReadEvents()) {
        std::string s;
        if (e["kind"] == "progression") {
            s = e["status"].get<std::string>() + " " + e["progression"].get<std::string>();
            if (e.contains("score")) s += " score " + std::to_string(e["score"].get<int>());
        } else {
            s = "design " + e["event"].get<std::string>();
            if (e.contains("value")) s += " value " + e["value"].dump();
        }
        out.push_back(s);
    }
    return out;
}

}  // namespace scour::test
