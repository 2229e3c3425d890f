// The game's run as a whole, through the real binary: what it leaves in its data folder when it ends,
// also when a signal stops it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/store/sqlite_store.hpp"
#include "support/ludo_process.hpp"

namespace {

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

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

// SIGTERM and SIGINT end a headless script run the way closing the window does, so the writes a
// busy lock held back still get their last try and land.
TEST_F(Application, AStopSignalEndsAHeadlessRunLikeClosingTheWindowAndSavesWhatALockHeldBack) {
    engine::Log::instance().set_echo_stderr(false);
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        const std::filesystem::path data = dir / (signal == SIGTERM ? "term" : "int");
        std::filesystem::create_directories(data);
        const std::string settings = (data / "settings.db").string();
        engine::SqliteStore::open(settings)->set_int("Coins", 1000);
        const std::string script = (data / "long.ludo").string();
        std::ofstream(script) << "setting Coins 4150\nwait 100000\n";

        // Another program holds the write lock, so the game's write is kept in memory.
        sqlite3* holder = nullptr;
        sqlite3_open(settings.c_str(), &holder);
        ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

        const std::string out = (data / "out.txt").string();
        pid_t game = fork();
        if (game == 0) {
            FILE* f = std::fopen(out.c_str(), "w");
            dup2(fileno(f), 1);
            dup2(fileno(f), 2);
            execl(LUDO_BINARY, LUDO_BINARY, "--script", script.c_str(), "--data-dir", data.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        bool kept = false;
        for (int i = 0; i < 1000 && !kept; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            kept = read_all((data / "ludo.log").string()).find("is kept and saved later") != std::string::npos;
        }
        EXPECT_TRUE(kept) << "the write waits for the lock";
        kill(game, signal);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(holder);

        int status = 0;
        ASSERT_EQ(waitpid(game, &status, 0), game);
        ASSERT_TRUE(WIFEXITED(status)) << "died by the signal";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_NE(read_all(out).find("long.ludo:2: the game quit, so the script ends here"), std::string::npos) << read_all(out);
        EXPECT_EQ(engine::SqliteStore::open(settings)->get_int("Coins"), 4150);
    }
    engine::Log::instance().set_echo_stderr(true);
}

}  // namespace
