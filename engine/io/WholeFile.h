#pragma once
// Reads a whole file into memory, refusing what is larger than any file of its kind can be (a device
// such as /dev/zero never ends) and what is a folder. Nothing here throws.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The file's bytes; nothing, with `error` naming the file and what is wrong ("FILE: cannot be read",
// "FILE: is a folder, not a file", "FILE: larger than 16 MiB, more than any input script holds: not
// read", with `kind` saying what the file should be). At most `limit` + 1 bytes are ever read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, size_t limit, std::string_view kind,
                                         std::string& error);

}  // namespace engine
