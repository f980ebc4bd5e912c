/*
 * Gives a test a directory of its own on disk: the constructor creates it under the system's
 * temporary folder, Write fills it, Read returns a file's bytes unchanged, and the destructor
 * deletes the whole tree. Paths handed out by Write are therefore good only while the object
 * lives.
 */
#pragma once
// A fresh temporary folder for asset and local-file tests, removed with its contents at the end.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine::test {

class AssetTestFolder {
  public:
    AssetTestFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "scour-assets-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer, and
        // the path is taken only afterwards.
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        path = pattern;
    }
    ~AssetTestFolder() {
        // With an error code remove_all reports failure without throwing a filesystem error out of
        // the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // A copy would delete the same directory a second time, under the other's feet.
    AssetTestFolder(const AssetTestFolder&) = delete;
    AssetTestFolder& operator=(const AssetTestFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

    // Writes a file (making its folders) and returns its path.
    std::filesystem::path Write(const std::string& relative, const std::string& bytes) const {
        const auto file = path / relative;
        std::filesystem::create_directories(file.parent_path());
        // The unnamed stream closes at the end of this statement, so the bytes are written out
        // before the path is returned.
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    std::filesystem::path Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        return Write(relative, std::string(bytes.begin(), bytes.end()));
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

  private:
    std::filesystem::path path;
};

}  // namespace engine::test
