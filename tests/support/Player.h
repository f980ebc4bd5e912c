#pragma once
// An ordinary user account of its own, for the checks that need an ordinary user's permissions (root
// passes every permission check): code run in a child process under that account, and a copy of the
// game it can run.
//
// The clone, and with it the build, may sit in a folder that only its owner can enter (a private home,
// /root). The player's account cannot reach anything in there, so what it runs comes from a temporary
// folder that anyone can enter: the executable and the assets copied there, readable by all.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "tests/support/TempFolder.h"

namespace testing_support {

// The player's user and group id; no such account needs to exist.
constexpr uid_t kPlayer = 54321;

// Runs `fn` in a child process as the player, in the working folder "/", and gives back what it
// returned; nothing when the account cannot be taken (the test is not run as root) or the child did
// not end normally. The child calls `fn` right after fork: the test program has no other threads.
inline std::optional<std::string> AsPlayer(const std::function<std::string()>& fn) {
    if (::geteuid() != 0) return std::nullopt;
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::close(fds[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(kPlayer) != 0 || ::setuid(kPlayer) != 0) ::_exit(5);
        if (::chdir("/") != 0) ::_exit(5);
        const std::string out = fn();
        if (::write(fds[1], out.data(), out.size()) != static_cast<ssize_t>(out.size())) ::_exit(6);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return out;
}

// The scour executable and the project's assets, copied into a fresh temporary folder that the
// player can enter, with every copy readable by all (the executable runnable by all), whatever the
// owner's umask made of the originals. `error` says why when the copy could not be made.
class PlayersGame {
  public:
    PlayersGame() {
        std::error_code ec;
        std::filesystem::permissions(folder.Path(), std::filesystem::perms(0755), ec);
        if (!ec) std::filesystem::copy_file(SCOUR_BINARY, Binary(), ec);
        if (!ec) std::filesystem::permissions(Binary(), std::filesystem::perms(0755), ec);
        if (!ec)
            std::filesystem::copy(std::filesystem::path(SCOUR_SOURCE_DIR) / "assets", Assets(),
                                  std::filesystem::copy_options::recursive, ec);
        if (!ec) OpenToAll(Assets(), ec);
        if (ec)
            error = "cannot copy the game to " + folder.Path().string() + " for uid " +
                    std::to_string(kPlayer) + ": " + ec.message();
    }

    std::filesystem::path Binary() const { return folder / "scour"; }
    std::filesystem::path Assets() const { return folder / "assets"; }

    std::string error;

  private:
    static void OpenToAll(const std::filesystem::path& dir, std::error_code& ec) {
        std::filesystem::permissions(dir, std::filesystem::perms(0755), ec);
        for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms(it->is_directory() ? 0755 : 0644),
                                         ec);
    }

    TempFolder folder;
};

}  // namespace testing_support
