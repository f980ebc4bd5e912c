#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end of the
// test. No test touches the player's own data folder: point Paths at one of these.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "scour-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path operator/(const std::string& name) const { return path / name; }

    // Writes a file byte for byte (making its folders) and gives its path.
    std::filesystem::path Write(const std::string& relative, std::string_view bytes) const {
        const auto file = path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    std::filesystem::path Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        return Write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    // Copies the project's own assets/`file`s into the folder `into` here (making its folders) and gives
    // that folder: a small assets folder for a test's own scene.
    std::filesystem::path CopyProjectAssets(const std::string& into, std::initializer_list<const char*> files) const {
        const auto folder = path / into;
        for (const char* f : files) {
            std::filesystem::create_directories((folder / f).parent_path());
            std::filesystem::copy_file(std::filesystem::path(SCOUR_SOURCE_DIR) / "assets" / f, folder / f,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        return folder;
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

  private:
    std::filesystem::path path;
};

}  // namespace testing_support
