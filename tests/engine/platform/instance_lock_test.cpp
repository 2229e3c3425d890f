// One game per data folder: the lock is taken once, freed with its holder, and not passed on to
// programs the game starts (a browser opened by a link must not keep the folder locked); a second
// launch's ask to show the running game reaches it once, and only through a pipe of its own.
#include "engine/platform/instance_lock.hpp"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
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

TEST(InstanceLock, ASecondLaunchAsksTheHolderToShowItself) {
    testing_support::TempDir dir("ludo-lock");
    engine::InstanceLock running(dir.path + "/");
    engine::InstanceLock second(dir.path + "/");
    ASSERT_TRUE(running.held());
    EXPECT_FALSE(second.ask_holder_to_show()) << "nobody listens yet: the ask fails at once";
    ASSERT_TRUE(running.listen_for_show());
    EXPECT_FALSE(running.show_asked());
    EXPECT_TRUE(second.ask_holder_to_show());
    EXPECT_TRUE(second.ask_holder_to_show());
    EXPECT_TRUE(running.show_asked()) << "asked twice between two looks: one answer";
    EXPECT_FALSE(running.show_asked());
    EXPECT_TRUE(engine::InstanceLock(dir.path + "/").ask_holder_to_show());
    EXPECT_TRUE(running.show_asked());
}

// A file or a link where the pipe should be is not written through, nor listened on.
TEST(InstanceLock, OnlyAPipeCarriesTheAsk) {
    testing_support::TempDir dir("ludo-lock");
    const std::string pipe = dir.path + "/" + engine::kShowPipeName;
    const std::string target = dir.path + "/target";
    std::ofstream(target) << "kept";
    for (bool link : {false, true}) {
        std::filesystem::remove(pipe);
        if (link) std::filesystem::create_symlink(target, pipe);
        else std::ofstream(pipe) << "a file";
        engine::InstanceLock running(dir.path + "/");
        EXPECT_FALSE(running.listen_for_show()) << (link ? "a link" : "a file");
        EXPECT_FALSE(engine::InstanceLock(dir.path + "/").ask_holder_to_show()) << (link ? "a link" : "a file");
    }
    std::ifstream in(target);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "kept");
}

TEST(InstanceLock, AFolderWhereNoLockFileCanBeMadeSaysWhy) {
    engine::InstanceLock lock("/nonexistent/ludo/");
    EXPECT_FALSE(lock.held());
    EXPECT_NE(lock.error().find("cannot make the lock file /nonexistent/ludo/ludo.lock"), std::string::npos);
}

}  // namespace
