// The game's run as a whole, through the real binary: what it leaves in its data folder when it ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ludo_process.hpp"

namespace {

class Application : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("ludo_application_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    testing_support::LudoRun run(const std::string& name, const std::string& script, const std::string& options = "") {
        std::string path = (dir / name).string();
        std::ofstream(path) << script;
        return testing_support::run_ludo("--script " + path + " --data-dir " + (dir / "data").string() + " " + options);
    }

    std::filesystem::path dir;
};

// The run ends in the very frame the clip ends, before the reward reaches the game in the next
// frame's input: the game still pays it before it closes.
TEST_F(Application, AVideoThatEndsAsTheGameClosesIsPaid) {
    const std::string watch =
        "online yes\n"
        "until active HomePanel within 3\n"
        "wait 1\n"
        "tap HomePanel/RewardButton\n"
        "until active RewardedVideo within 1\n"
        "until exists RewardedVideo == false within 20\n";
    testing_support::LudoRun watched = run("watch.ludo", watch, "--fresh");
    ASSERT_EQ(watched.status, 0) << watched.out;
    testing_support::LudoRun after = run("after.ludo", "expect settings.Coins == 1300\n");
    EXPECT_EQ(after.status, 0) << after.out;
}

}  // namespace
