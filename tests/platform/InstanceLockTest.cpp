/*
 * Has a forked child take a folder's lock and checks that a second opener is refused until that
 * child has ended. Two pipes set the order: the child reports its state on ready, then blocks on
 * release while the parent makes its own attempts.
 */
#include "platform/core/InstanceLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(InstanceLock, OneCopyPerDataFolderAcrossProcessesUntilTheHolderEnds) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path folder =
        fs::temp_directory_path() / ("velmora-lock-" + std::to_string(getpid()));
    fs::create_directories(folder);
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t first = fork();
    if (first == 0) {
        InstanceLock lock(folder);
        char c = lock.state() == InstanceLock::State::Held ? 'y' : 'n';
        if (write(ready[1], &c, 1) != 1) _exit(2);
        if (read(release[0], &c, 1) != 1) _exit(3);
        _exit(0);  // ends without any tidying: the system lets the lock go
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    {
        InstanceLock second(folder);
        EXPECT_EQ(second.state(), InstanceLock::State::Taken);
        EXPECT_EQ(second.holder(), std::to_string(first)) << "names the running copy";
        InstanceLock elsewhere(folder / "other");  // a folder that is not there
        EXPECT_EQ(elsewhere.state(), InstanceLock::State::Unavailable);
    }
    ASSERT_EQ(write(release[1], "x", 1), 1);
    int status = 0;
    // The wait has to come before the next attempt: a child that has not ended yet may still hold
    // the lock, and the state would be Taken.
    waitpid(first, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    {
        InstanceLock after(folder);
        EXPECT_EQ(after.state(), InstanceLock::State::Held);
        InstanceLock again(folder);  // the same process, a second open: still one copy
        EXPECT_EQ(again.state(), InstanceLock::State::Taken);
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace velmora
