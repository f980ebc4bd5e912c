#pragma once
// Where the game reads its packaged assets and writes its own data.
#include <filesystem>

namespace engine {

struct PathSettings {
    std::filesystem::path assets = "assets";
    std::filesystem::path data;  // the default data folder when empty
};

class Paths {
  public:
    // The packaged assets folder (set by --assets; defaults to the build's assets/).
    static const std::filesystem::path& AssetsDir();
    static void SetAssetsDir(std::filesystem::path dir);

    // The player's data folder: --data-dir, else $XDG_DATA_HOME/scour, else ~/.local/share/scour.
    static const std::filesystem::path& DataDir();
    static void SetDataDir(std::filesystem::path dir);
    // Makes the data folder (mode 0700) when missing; false with an error line when it cannot.
    static bool EnsureDataDir();
};

}  // namespace engine
