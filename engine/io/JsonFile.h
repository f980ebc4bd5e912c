#pragma once
// The one reader of the engine's JSON files (scenes, templates, settings). A file that cannot be read
// or is not valid JSON gives nothing, with `error` naming the file and, for bad JSON, the line and
// column where parsing stopped. A number too large for a double ("1e400") is named by its JSON path
// ("file: /transform/position/1: number out of range"). Nothing here throws.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class JsonFile {
  public:
    static std::optional<nlohmann::json> Read(const std::filesystem::path& file, std::string& error);
    // The same for text already in memory; `name` stands for the file in the error.
    static std::optional<nlohmann::json> Parse(std::string_view text, const std::string& name,
                                               std::string& error);
};

}  // namespace engine
