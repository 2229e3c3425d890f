// One game per data folder: the lock is taken once, freed with its holder, and not passed on to
// programs the game starts (a browser opened by a link must not keep the folder locked).
#include "engine/platform/instance_lock.hpp"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_dir.hpp"

namespace {

TEST(InstanceLock, OneHolderPerFolderUntilItIsGone) {
    testing_support::TempDir dir("ludo-lock");
    testing_support::TempDir other("ludo-lock");
    auto first = std::make_unique<engine::InstanceLock>(dir.path + "/");
    ASSERT_TRUE(first->held()) << first->error();
    engine::InstanceLock second(dir.path + "/");
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(second.held_elsewhere());
    EXPECT_EQ(second.error(), "another copy of the game is already running on " + dir.path + "/");
    EXPECT_TRUE(engine::InstanceLock(other.path + "/").held());

    // A program started while the lock is held does not keep it. The pipe closes when the child
    // has started the program (its end is closed on exec), so the lock is let go only after that.
    int started[2];
    ASSERT_EQ(pipe2(started, O_CLOEXEC), 0);
    pid_t child = fork();
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", "sleep 2", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(started[1]);
    char c;
    ASSERT_EQ(read(started[0], &c, 1), 0);
    close(started[0]);
    first.reset();
    EXPECT_TRUE(engine::InstanceLock(dir.path + "/").held());
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
}

TEST(InstanceLock, AFolderWhereNoLockFileCanBeMadeSaysWhy) {
    engine::InstanceLock lock("/nonexistent/ludo/");
    EXPECT_FALSE(lock.held());
    EXPECT_NE(lock.error().find("cannot make the lock file /nonexistent/ludo/ludo.lock"), std::string::npos);
}

}  // namespace
