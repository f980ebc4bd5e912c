#pragma once
// A small file system of its own for tests of a full disk: a tmpfs mounted on a fresh folder (root
// only; elsewhere `error` says why and the caller skips), unmounted at the end.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

class SmallDisk {
  public:
    SmallDisk(const std::filesystem::path& dir, const char* options) : at(dir) {
        std::filesystem::create_directories(dir);
        if (::mount("scour-test", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options) != 0) {
            error = std::strerror(errno);
            at.clear();
        }
    }
    ~SmallDisk() {
        if (!at.empty()) ::umount2(at.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return !at.empty(); }

    // Fills the disk to the last byte with the file "filler" (removing it frees the space again).
    void Fill() const {
        {
            std::ofstream filler(at / "filler", std::ios::binary);
            const std::string block(4096, 'f');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
        }
        std::ofstream crumbs(at / "crumbs", std::ios::binary);
        while (crumbs.put('c')) crumbs.flush();
    }

    std::filesystem::path at;
    std::string error;
};

}  // namespace testing_support
