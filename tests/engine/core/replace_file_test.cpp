// Writing a file over a name: a regular file is replaced, a new name is made, and anything else
// under the name (a symlink, a FIFO, a folder) is refused and left as it was.
#include "engine/core/replace_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/ludo_process.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool write_text(int fd, const std::string& text) { return ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()); }

TEST(ReplaceFile, ARegularFileOrNothingIsWrittenAnythingElseIsRefusedAndLeftAlone) {
    testing_support::TempDir dir("ludo-replace");
    const std::string target = dir.file("settings.db");
    std::ofstream(target) << "the settings";
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        bool written;
    };
    const Case cases[] = {
        {"nothing there", [](const std::string&) {}, true},
        {"a regular file", [](const std::string& p) { std::ofstream(p) << "an old picture"; }, true},
        {"a link to the settings", [&](const std::string& p) { fs::create_symlink(target, p); }, false},
        {"a link to nothing", [&](const std::string& p) { fs::create_symlink(dir.file("gone"), p); }, false},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, false},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("shot" + std::to_string(n++) + ".png");
        c.make(path);
        std::string error;
        EXPECT_EQ(engine::replace_file(path, [](int fd) { return write_text(fd, "PNG"); }, &error), c.written) << error;
        if (c.written) {
            EXPECT_EQ(read_all(path), "PNG");
        } else {
            EXPECT_NE(error.find("nothing is written through it"), std::string::npos) << error;
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(path)));
        }
        EXPECT_EQ(read_all(target), "the settings");
    }
    // A write that fails leaves the old file and no temporary one.
    const std::string kept = dir.file("kept.png");
    std::ofstream(kept) << "old";
    std::string error;
    EXPECT_FALSE(engine::replace_file(kept, [](int) { return false; }, &error));
    EXPECT_EQ(read_all(kept), "old");
    for (const auto& entry : fs::directory_iterator(dir.path))
        EXPECT_EQ(entry.path().filename().string().find(".kept.png."), std::string::npos) << entry.path();
}

// The game's `screenshot` on a link to its own settings file: refused with the reason, the
// settings file untouched and still read at the next launch; a FIFO does not hold the run.
TEST(ReplaceFile, AScriptsScreenshotNeverWritesThroughALinkOrIntoAFifo) {
    testing_support::TempDir dir("ludo-shot");
    const std::string data = dir.file("data");
    const std::string script = dir.file("shot.ludo");
    std::ofstream(script) << "setting Coins 4150\nframes 1\nscreenshot " << dir.file("link.png") << "\nscreenshot "
                          << dir.file("fifo.png") << "\n";
    fs::create_directories(data);
    fs::create_symlink(data + "/settings.db", dir.file("link.png"));
    ASSERT_EQ(mkfifo(dir.file("fifo.png").c_str(), 0644), 0);
    testing_support::LudoRun run = testing_support::run_ludo("--script " + script + " --data-dir " + data + " --fresh");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("screenshot " + dir.file("link.png") + ": the screenshot is not taken: " + dir.file("link.png") +
                           " is a symbolic link; nothing is written through it"),
              std::string::npos)
        << run.out;
    std::ofstream(script) << "expect settings.Coins == 4150\nscreenshot " << dir.file("fifo.png") << "\n";
    run = testing_support::run_ludo("--script " + script + " --data-dir " + data);
    EXPECT_NE(run.out.find("1 passed, 1 failed"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("is a FIFO; nothing is written through it"), std::string::npos) << run.out;
}

}  // namespace
