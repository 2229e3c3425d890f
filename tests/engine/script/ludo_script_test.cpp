// The real `ludo` binary running scripts: its exit status and its report.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/platform/instance_lock.hpp"
#include "support/ludo_process.hpp"

namespace {

using testing_support::LudoRun;
// Tests that compare `out` as a whole leave with_stderr false; the refusal test passes true
// because it searches for messages that start with "ludo:".
LudoRun ludo(const std::string& args, bool with_stderr = false) { return testing_support::run_ludo(args, with_stderr); }

class LudoScript : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes running at the same time out of
        // each other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("ludo_script_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run never reaches TearDown, and a process id can come round again, so leftovers
        // under the same name go first.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string write(const std::string& name, const std::string& text) {
        std::string path = (dir / name).string();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a ludo process opens it.
        std::ofstream(path) << text;
        return path;
    }
    std::string data() const { return (dir / "data").string(); }

    std::filesystem::path dir;
};

}  // namespace

TEST_F(LudoScript, AFailingScriptExitsWithOneAndNamesTheLine) {
    std::string script = write("fail.ludo", "load PlayerScene\nwait 1\nexpect scene == \"Nowhere\"\nexpect scene == \"PlayerScene\"\n");
    LudoRun r = ludo("--script " + script + " --data-dir " + data() + " --fresh");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find(script + ":3: expect scene == \"Nowhere\": scene is \"PlayerScene\"\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1 passed, 1 failed\n"), std::string::npos) << r.out;
}

TEST_F(LudoScript, APassingScriptExitsWithZero) {
    std::string script = write("pass.ludo", "load PlayerScene\nwait 1\nexpect scene == \"PlayerScene\"\n");
    LudoRun r = ludo("--script " + script + " --data-dir " + data() + " --fresh");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "1 passed, 0 failed\n");
}

TEST_F(LudoScript, FreshStartsFromAnEmptySettingsFile) {
    std::string write_coins = write("w.ludo", "setting Coins 5\nexpect settings.Coins == 5\n");
    // ASSERT, because both later runs depend on the Coins value this process leaves in the data
    // folder.
    ASSERT_EQ(ludo("--script " + write_coins + " --data-dir " + data() + " --fresh").status, 0);
    // Without --fresh the value is still there; with it, it is gone.
    std::string kept = write("kept.ludo", "expect settings.Coins == 5\n");
    EXPECT_EQ(ludo("--script " + kept + " --data-dir " + data() + " --scene PlayerScene").status, 0);
    std::string gone = write("gone.ludo", "expect has settings.Coins == false\n");
    // An absent Coins reads as 0, so `== 0` could not tell a missing key from a stored zero; `has`
    // can.
    EXPECT_EQ(ludo("--script " + gone + " --data-dir " + data() + " --scene PlayerScene --fresh").status, 0);
}

TEST_F(LudoScript, ABadCommandLineExitsWithTwo) {
    EXPECT_EQ(ludo("--no-such-option").status, 2);
    EXPECT_EQ(ludo("--fps").status, 2);
    std::string script = write("s.ludo", "expect true\n");
    // The script itself would pass; the unknown scene name on the command line makes the status 2
    // rather than the 1 of a failed script.
    EXPECT_EQ(ludo("--script " + script + " --data-dir " + data() + " --scene Nowhere").status, 2);
    LudoRun help = ludo("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--script FILE"), std::string::npos);
}

TEST_F(LudoScript, AFolderGivenAsTheScriptIsAnError) {
    LudoRun r = ludo("--script " + dir.string() + " --data-dir " + data() + " --fresh");
    EXPECT_EQ(r.status, 1) << r.out;
    // An unreadable script counts as one failure, so the summary line is still printed and the
    // status is 1, not 2.
    EXPECT_EQ(r.out, dir.string() + ": cannot read the script (it is a folder)\n0 passed, 1 failed\n");
}

TEST_F(LudoScript, ASecondCopyOnTheSameDataFolderIsRefusedWithAClearMessage) {
    std::filesystem::create_directories(data());
    std::string script = write("s.ludo", "setting Coins 5\nexpect settings.Coins == 5\n");
    {
        // This test process holds the lock for the length of the block; leaving the block destroys
        // it, which the last run below depends on.
        engine::InstanceLock running(data() + "/");  // as the first copy of the game holds it
        ASSERT_TRUE(running.held()) << running.error();
        LudoRun second = ludo("--script " + script + " --data-dir " + data() + " --fresh", true);
        EXPECT_EQ(second.status, 1);
        EXPECT_NE(second.out.find("ludo: the game is already running with the data folder " + data() + "/"),
                  std::string::npos)
            << second.out;
        // --fresh did not clear the running copy's settings.
        EXPECT_EQ(std::filesystem::exists(data() + "/settings.db"), false);
        // A running copy with a window listens: it is asked to come to the front, and the second
        // launch says so.
        ASSERT_TRUE(running.listen_for_show());
        LudoRun asking = ludo("--data-dir " + data(), true);
        EXPECT_EQ(asking.status, 1);
        EXPECT_NE(asking.out.find("ludo: the game is already running with the data folder " + data() +
                                  "/; its window is brought to the front"),
                  std::string::npos)
            << asking.out;
        // The second process has already exited here, so its request has to stay with the lock
        // holder until it is asked for.
        EXPECT_TRUE(running.show_asked());
        // Another data folder is another game.
        EXPECT_EQ(ludo("--script " + script + " --data-dir " + data() + "-other --fresh").status, 0);
        std::filesystem::remove_all(data() + "-other");
    }
    // The same command line that was refused above now succeeds, so the held lock was the only
    // obstacle and its release leaves nothing that blocks a later start.
    EXPECT_EQ(ludo("--script " + script + " --data-dir " + data() + " --fresh").status, 0);
}
