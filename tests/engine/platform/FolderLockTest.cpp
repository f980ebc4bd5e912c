/*
 * Checks that one folder has one holder at a time, whether the rival lock is in the same process
 * or in another one, and that a folder which cannot be made gives a state of its own. Each lock
 * tries for its folder in the constructor, and the tests then read the outcome from GetState and
 * Problem. Scopes end the holds inside one process, while a forked child killed by a signal stands
 * for a holder that never runs its destructor.
 */
#include "engine/platform/FolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using testing_support::TempFolder;
using State = FolderLock::State;

TEST(FolderLockTest, ASecondHoldOfTheFolderIsRefusedUntilTheFirstGoes) {
    TempFolder tmp;
    const auto folder = tmp / "data";
    {
        FolderLock first(folder);
        ASSERT_EQ(first.GetState(), State::Held) << first.Problem();
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << "a missing folder is made private";

        FolderLock second(folder);
        EXPECT_EQ(second.GetState(), State::InUse);
        EXPECT_EQ(second.Problem(), "process " + std::to_string(::getpid()));
        FolderLock elsewhere(tmp / "other");
        EXPECT_EQ(elsewhere.GetState(), State::Held) << "another folder is another lock";
    }
    FolderLock again(folder);
    EXPECT_EQ(again.GetState(), State::Held);
}

TEST(FolderLockTest, AnotherProcessHoldsItUntilItIsKilled) {
    TempFolder tmp;
    const auto folder = tmp / "data";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The fork comes before this process makes any lock, so the child's hold is its own and not an
    // inherited one.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        FolderLock lock(folder);
        const char ok = lock.GetState() == State::Held ? 'y' : 'n';
        if (::write(ready[1], &ok, 1) != 1) ::_exit(2);
        ::pause();  // until killed
        ::_exit(0);
    }
    ::close(ready[1]);
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(ok, 'y');

    {
        FolderLock mine(folder);
        EXPECT_EQ(mine.GetState(), State::InUse);
        EXPECT_EQ(mine.Problem(), "process " + std::to_string(child));
    }
    ::kill(child, SIGKILL);
    // The kill call only sends the signal. Waiting for the child makes sure it has ended before
    // the folder is tried again.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    FolderLock after(folder);
    EXPECT_EQ(after.GetState(), State::Held) << "a killed holder lets go: " << after.Problem();
}

TEST(FolderLockTest, AFolderThatCannotBeMadeIsNoLockAndSaysWhy) {
    TempFolder tmp;
    tmp.Write("file", "a file where the folder should be");
    // The parent of the wanted folder is a regular file, so creating it fails even for root.
    FolderLock lock(tmp / "file" / "data");
    EXPECT_EQ(lock.GetState(), State::Failed);
    EXPECT_NE(lock.Problem().find("cannot create the folder"), std::string::npos) << lock.Problem();
}

}  // namespace
}  // namespace engine
