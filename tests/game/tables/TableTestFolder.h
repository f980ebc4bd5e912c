#pragma once
// A fresh temporary folder for table files, removed with its contents at the end of the test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace scour::test {

class TableTestFolder {
  public:
    TableTestFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "scour-tables-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        path = pattern;
    }
    ~TableTestFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TableTestFolder(const TableTestFolder&) = delete;
    TableTestFolder& operator=(const TableTestFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    // Writes a file (parent folders made as needed) byte for byte and gives its path.
    std::filesystem::path Write(const std::string& relative, std::string_view content) const {
        std::filesystem::path p = path / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        return p;
    }

  private:
    std::filesystem::path path;
};

}  // namespace scour::test
