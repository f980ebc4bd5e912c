#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace engine {
namespace {

std::string HolderOf(int fd) {
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    std::string text(buf, n > 0 ? static_cast<size_t>(n) : 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return "another process";
    return "process " + text;
}

}  // namespace

FolderLock::FolderLock(std::filesystem::path folderIn) : folder(std::move(folderIn)) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            problem = "cannot create the folder: " + ec.message();
            return;
        }
        ::chmod(folder.c_str(), 0700);
    }
    const auto file = folder / FILE_NAME;
    bool writable = true;
    fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        // A folder the player may only read: an existing lock file still takes a lock.
        writable = false;
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        problem = "cannot open " + file.string() + ": " + std::strerror(errno);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            state = State::InUse;
            problem = HolderOf(fd);
        } else {
            problem = "cannot lock " + file.string() + ": " + std::strerror(errno);
        }
        ::close(fd);
        fd = -1;
        return;
    }
    state = State::Held;
    if (writable) {
        // Best effort: the id only makes the message of a second holder clearer.
        const std::string id = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd, 0) == 0) [[maybe_unused]] const ssize_t n = ::pwrite(fd, id.data(), id.size(), 0);
    }
}

FolderLock::~FolderLock() {
    // Closing lets go of the lock. The file stays: removing it could let two holders lock two files.
    if (fd >= 0) ::close(fd);
}

}  // namespace engine
