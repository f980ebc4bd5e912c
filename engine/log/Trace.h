#pragma once
// --trace FILE: one JSON object per line for every message, state switch, window and scene event,
// each with the frame number it happened in. Tests and people read it to see what the game did.
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Trace {
  public:
    static bool Open(const std::string& path);
    static void Close();
    static bool Enabled();
    // Writes {"frame": N, "event": EVENT, ...fields} as one line.
    static void Write(const std::string& event, const nlohmann::ordered_json& fields);
};

}  // namespace engine
