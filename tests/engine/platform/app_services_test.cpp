/*
 * Tests how DesktopAppServices walks an ordered list of probes and reports the first one that
 * fails, and how the folder and settings-file probes judge real files. The check() helper turns
 * the callback into a blocking call through a promise, so a test gets the status together with the
 * thread that delivered it. The ordering test uses made-up probes that record being asked, while
 * the probe tests work in a temporary folder.
 */
#include "engine/platform/app_services.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include "support/temp_dir.hpp"

namespace {

using engine::DependencyStatus;
using engine::DesktopAppServices;

// Runs the check and waits for its answer; also says on which thread the continuation ran.
std::pair<DependencyStatus, std::thread::id> check(DesktopAppServices& services) {
    // The callback refers to this local, so check() must not return before the answer is set;
    // get() sees to that by blocking. A callback that never came would hang the test rather than
    // fail it.
    std::promise<std::pair<DependencyStatus, std::thread::id>> answer;
    auto got = answer.get_future();
    services.check_and_fix_dependencies(
        [&answer](DependencyStatus s) { answer.set_value({s, std::this_thread::get_id()}); });
    return got.get();
}

TEST(DesktopAppServices, AnswersWithTheFirstMissingDependencyOffTheCallingThread) {
    struct Case {
        const char* name;
        std::vector<bool> present;
        DependencyStatus expected;
    };
    // Position matters: probe i reports order[i] and answers present[i], so a case's flags read
    // fonts, audio, data folder, settings.
    const DependencyStatus order[] = {DependencyStatus::FontsMissing, DependencyStatus::AudioOutputMissing,
                                      DependencyStatus::DataFolderNotWritable, DependencyStatus::SettingsFileDamaged};
    for (const Case& c : {Case{"all there", {true, true, true, true}, DependencyStatus::Available},
                          Case{"no fonts", {false, true, true, true}, DependencyStatus::FontsMissing},
                          Case{"two missing", {true, false, false, true}, DependencyStatus::AudioOutputMissing},
                          Case{"settings damaged", {true, true, true, false}, DependencyStatus::SettingsFileDamaged}}) {
        std::vector<int> asked;
        std::vector<engine::DependencyProbe> probes;
        for (int i = 0; i < 4; ++i)
            probes.push_back({order[i], [&asked, &c, i] {
                                  asked.push_back(i);
                                  return c.present[i];
                              }});
        DesktopAppServices services(probes);
        auto [status, thread] = check(services);
        EXPECT_EQ(status, c.expected) << c.name;
        EXPECT_NE(thread, std::this_thread::get_id()) << c.name;
        // Probes after the first missing one are not run.
        int expected_asked = 4;
        // Counts up to and including the first missing probe: {true, false, false, true} stops at
        // i = 1 and gives 2, although probe 2 would fail as well.
        for (int i = 0; i < 4; ++i)
            if (!c.present[i]) {
                expected_asked = i + 1;
                break;
            }
        EXPECT_EQ(static_cast<int>(asked.size()), expected_asked) << c.name;
    }
}

TEST(DesktopAppServices, StatusNames) {
    EXPECT_STREQ(engine::dependency_status_name(DependencyStatus::Available), "Available");
    EXPECT_STREQ(engine::dependency_status_name(DependencyStatus::DataFolderNotWritable), "DataFolderNotWritable");
}

TEST(DependencyProbes, AFolderIsMadeWhenMissingAndMustTakeAFile) {
    testing_support::TempDir dir;
    EXPECT_TRUE(engine::folder_writable(dir.file("new/deeper")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("new/deeper")));
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("new/deeper")));  // the probe file is gone again
    std::ofstream(dir.file("plain")) << "x";
    EXPECT_FALSE(engine::folder_writable(dir.file("plain")));          // a file, not a folder
    EXPECT_FALSE(engine::folder_writable(dir.file("plain/under")));    // cannot be made
}

TEST(DependencyProbes, SettingsFileIntegrity) {
    testing_support::TempDir dir;
    // An absent file passes, unlike one that is there but does not hold a database.
    EXPECT_TRUE(engine::settings_file_intact(dir.file("absent.db")));

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("good.db").c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE t (k TEXT PRIMARY KEY, v INTEGER); INSERT INTO t VALUES ('Coins', 1000);", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_TRUE(engine::settings_file_intact(dir.file("good.db")));

    // SQLite opens files lazily, so sqlite3_open alone would succeed here; the missing database
    // header shows only once the content is read.
    std::ofstream(dir.file("bad.db"), std::ios::binary) << std::string(4096, '\x5a');
    EXPECT_FALSE(engine::settings_file_intact(dir.file("bad.db")));
}

}  // namespace
