/*
 * Appends the file to a string in 64 KiB chunks until it ends or the string passes the limit. Each
 * failure sets the error and returns nothing.
 */
#include "engine/io/WholeFile.h"

#include <cstdio>
#include <memory>
#include <system_error>

namespace engine {
namespace {

// Picks the largest unit that divides the count evenly, so nothing is rounded: 65536 gives "64
// KiB", 1536 gives "1536 bytes".
std::string Size(size_t bytes) {
    if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
    if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, size_t limit, std::string_view kind,
                                         std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = file.string() + ": is a folder, not a file";
        return std::nullopt;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!f) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::string out;
    char buffer[64 * 1024];
    // A file of exactly `limit` bytes must still pass, so only a longer string ends the loop here.
    // A short read means end or error, which ferror tells apart below.
    while (out.size() <= limit) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, f.get());
        out.append(buffer, n);
        if (n < sizeof buffer) break;
    }
    if (std::ferror(f.get())) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    if (out.size() > limit) {
        error = file.string() + ": larger than " + Size(limit) + ", more than any " + std::string(kind) +
                " holds: not read";
        return std::nullopt;
    }
    return out;
}

}  // namespace engine
