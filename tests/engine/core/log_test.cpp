// The log file: lines from many threads arrive whole and all of them, and an old file that grew
// too large is moved aside when it is attached. In memory: only the last lines are kept, while a
// watched text is found however many lines followed it.

#include "engine/core/log.hpp"

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Log;

struct TempDir : testing_support::TempDir {
    TempDir() : testing_support::TempDir("ludo-log") {}
};

// Attaches a file with stderr quiet for the test, and puts the log back afterwards.
struct AttachedLog {
    explicit AttachedLog(const std::string& path, std::uintmax_t rotate_over = Log::kRotateBytes) {
        Log::instance().set_echo_stderr(false);
        Log::instance().clear_history();
        attached = Log::instance().attach_file(path, rotate_over);
    }
    ~AttachedLog() {
        Log::instance().detach_file();
        Log::instance().set_echo_stderr(true);
        Log::instance().clear_history();
    }
    bool attached = false;
};

std::vector<std::string> read_lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A log file that is no regular file is not taken, and never waited on (a FIFO without a reader
// would block the opening): the log goes on in memory and to stderr.
TEST(Log, AFileThatIsNoRegularFileIsRefusedAtOnce) {
    TempDir dir;
    const std::string fifo = dir.path + "/ludo.log";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directory(dir.path + "/folder.log");
    for (const std::string& path : {fifo, dir.path + "/folder.log"}) {
        AttachedLog log(path);
        EXPECT_FALSE(log.attached) << path;
        engine::log_info("test", "still logged");
        EXPECT_TRUE(Log::instance().contains("still logged"));
    }
}

TEST(Log, AValueFromOutsideIsShownOnOneLineEscapedAndCut) {
    const struct {
        std::string value;
        std::size_t limit;
        std::string shown;
    } cases[] = {
        {"Player4821", 200, "Player4821"},
        {"Ğüş 日本語 🎲", 200, "Ğüş 日本語 🎲"},
        {"a\nerror forged: line", 200, "a\\nerror forged: line"},
        {"\x1b[2J\x1b]0;title\x07\r\t\x7f", 200, "\\x1b[2J\\x1b]0;title\\x07\\r\\t\\x7f"},
        {"\xc2\x9b" "31m \xc2\x85", 200, "\\u009b31m \\u0085"},                        // C1 controls
        {"\xff\xc3\x28 \xe0\x80\x9b \xed\xa0\x80", 200, "\\xff\\xc3( \\xe0\\x80\\x9b \\xed\\xa0\\x80"},  // no UTF-8
        {std::string(1000, 'x'), 10, "xxxxxxxxxx... (1000 bytes)"},
        {"abcdefgh日本", 10, "abcdefgh... (14 bytes)"},  // the cut drops a character it would split
    };
    for (const auto& c : cases) EXPECT_EQ(engine::printable(c.value, c.limit), c.shown) << c.shown;
}

TEST(Log, LinesFromManyThreadsArriveWholeAndAll) {
    TempDir dir;
    std::string path = dir.path + "/ludo.log";
    constexpr int kThreads = 8, kLines = 2000;
    {
        AttachedLog log(path);
        ASSERT_TRUE(log.attached);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([t] {
                // A long message makes a torn write easy to see.
                std::string padding(200, static_cast<char>('a' + t));
                for (int i = 0; i < kLines; ++i)
                    engine::log_info("thread" + std::to_string(t), std::to_string(i) + " " + padding);
            });
        for (auto& th : threads) th.join();
        EXPECT_EQ(Log::instance().lines().size(), std::min<std::size_t>(Log::kKeptLines, kThreads * kLines));
    }

    const std::regex shape(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d info thread(\d): (\d+) ([a-h])\3{199})");
    std::set<std::pair<int, int>> seen;
    std::vector<std::string> lines = read_lines(path);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
    for (const auto& line : lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, shape)) << line.substr(0, 80);
        int t = std::stoi(m[1]);
        EXPECT_EQ(m[3].str()[0], 'a' + t) << line.substr(0, 80);
        EXPECT_TRUE(seen.insert({t, std::stoi(m[2])}).second) << "twice: " << line.substr(0, 40);
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kLines));
}

TEST(Log, AnOversizedFileIsMovedAsideWhenAttached) {
    TempDir dir;
    std::string path = dir.path + "/ludo.log";
    std::ofstream(path) << "old line\n";
    std::ofstream(path + ".1") << "older file\n";

    {  // under the limit: appended to
        AttachedLog log(path, 100);
        engine::log_warning("store", "second line");
    }
    EXPECT_EQ(read_lines(path).size(), 2u);
    EXPECT_EQ(read_lines(path + ".1"), std::vector<std::string>{"older file"});

    std::ofstream(path, std::ios::app) << std::string(200, 'x') << "\n";
    {  // over it: the old file becomes ludo.log.1 and a new one starts
        AttachedLog log(path, 100);
        engine::log_error("store", "fresh start");
    }
    std::vector<std::string> fresh = read_lines(path);
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_NE(fresh[0].find("error store: fresh start"), std::string::npos);
    std::vector<std::string> kept = read_lines(path + ".1");
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0], "old line");
}

TEST(Log, AFileThatCannotBeOpenedLeavesTheLogWorking) {
    TempDir dir;
    AttachedLog log(dir.path + "/missing-folder/ludo.log");
    EXPECT_FALSE(log.attached);
    engine::log_error("store", "still heard");
    EXPECT_TRUE(Log::instance().contains("error store: still heard"));
}

// Lines in memory for a run many times longer than the bound: the last kKeptLines stay, and a
// watched text is still found long after its line left them (also one logged before the watch
// began, while its line was still kept), until the history is cleared.
TEST(Log, KeepsOnlyTheLastLinesAndWatchedTextsForTheWholeRun) {
    Log& log = Log::instance();
    log.set_echo_stderr(false);
    log.clear_history();
    engine::log_info("test", "before the watch: early bird");
    log.watch("early bird");
    log.watch("needle");
    log.watch("never written");
    engine::log_warning("test", "a needle in the first lines");
    engine::log_debug("test", "a debug line, dropped when not verbose: hidden needle");
    const std::size_t total = 20 * Log::kKeptLines;
    for (std::size_t i = 0; i < total; ++i) engine::log_info("test", "line " + std::to_string(i));

    std::vector<std::string> kept = log.lines();
    ASSERT_EQ(kept.size(), Log::kKeptLines);
    EXPECT_EQ(kept.front(), "info test: line " + std::to_string(total - Log::kKeptLines));
    EXPECT_EQ(kept.back(), "info test: line " + std::to_string(total - 1));
    EXPECT_TRUE(log.contains("needle"));
    EXPECT_TRUE(log.contains("early bird"));
    EXPECT_FALSE(log.contains("never written"));
    EXPECT_FALSE(log.contains("a needle in the first lines")) << "only watched texts outlive the kept lines";
    EXPECT_TRUE(log.contains("line " + std::to_string(total - 1)));

    log.clear_history();
    EXPECT_FALSE(log.contains("needle"));
    engine::log_info("test", "needle again");
    EXPECT_TRUE(log.contains("needle"));

    // A watch taken twice lasts until it is given back twice; then only the kept lines answer.
    log.watch("needle");
    log.unwatch("needle");
    for (std::size_t i = 0; i < Log::kKeptLines; ++i) engine::log_info("test", "filler");
    EXPECT_TRUE(log.contains("needle"));
    for (const char* text : {"early bird", "needle", "never written"}) log.unwatch(text);
    EXPECT_FALSE(log.contains("needle"));
    log.set_echo_stderr(true);
    log.clear_history();
}

}  // namespace
