/*
 * Keeps both folders in the runtime context's PathSettings, so the calls need a runtime in place.
 * The data folder is worked out from the environment on first read and then stored, so later
 * changes to the variables have no effect on it.
 */
#include "engine/platform/Paths.h"

#include <sys/stat.h>

#include <cstdlib>
#include <system_error>

#include "engine/base/RuntimeContext.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

std::filesystem::path DefaultDataDir() {
    // A variable that is set but empty counts as unset; with neither, the folder is relative to
    // the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "scour";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "scour";
    return std::filesystem::path(".scour");
}

PathSettings& S() {
    return *Ctx().paths;
}

}  // namespace

const std::filesystem::path& Paths::AssetsDir() {
    return S().assets;
}
void Paths::SetAssetsDir(std::filesystem::path dir) {
    S().assets = std::move(dir);
}
const std::filesystem::path& Paths::DataDir() {
    PathSettings& s = S();
    if (s.data.empty()) s.data = DefaultDataDir();
    return s.data;
}
void Paths::SetDataDir(std::filesystem::path dir) {
    S().data = std::move(dir);
}

bool Paths::EnsureDataDir() {
    const auto& dir = DataDir();
    std::error_code ec;
    // A folder that already exists returns here with its mode unchanged.
    if (std::filesystem::is_directory(dir, ec)) return true;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        Log::Error("cannot create the data folder " + dir.string() + ": " + ec.message());
        return false;
    }
    ::chmod(dir.c_str(), 0700);
    return true;
}

}  // namespace engine
